#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pvl
{
    class Measure;
    class SongDoc;

    /** The base of every editor docked in a song view (the tablature, the tracks and timeline
        editors, the transport, the instrument panels, the mixer, the property editors).

        Binds the editor to its document and gives all editors one mouse-wheel behaviour: the
        plain wheel moves the caret, the wheel with Ctrl seeks the transport. The document keeps
        its editors in a list and switches editing on and off through setEditingEnabled.

        Message thread only.
    */
    class EditorBase : public juce::Component
    {
    public:
        explicit EditorBase (SongDoc& document);
        ~EditorBase() override;

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

        /** Called on every editor of the document, in list order, whenever editing is switched
            on or off. */
        virtual void setEditingEnabled (bool enabled) = 0;

        /** Shows or hides one of the editor's toolbar items; nothing by default. */
        virtual void setToolbarItemVisible (juce::Component* item, bool visible);

        /** True by default. */
        virtual bool isToolbarItemVisible (juce::Component* item) const;

        /** Moves the caret (caret wheel on) or seeks the transport (Ctrl held, or caret wheel
            off and seeking allowed). The same wheel event reaching the editor through several
            components is handled once, by its event time. */
        void handleMouseWheel (const juce::MouseEvent&, const juce::MouseWheelDetails&, bool ctrlHeld);

        /** -1 without measure headers or current measure; else the number of the document's
            current measure clamped to the song's first and last measure numbers. */
        int getCurrentMeasureNumber() const;

        /** The document's current measure exactly as the document gives it. */
        std::shared_ptr<Measure> getCurrentMeasure() const;

        SongDoc* getDocument() const noexcept                           { return document; }

        /** When off, the plain wheel seeks like the Ctrl wheel (only when seeking is enabled). */
        void setCaretWheel (bool shouldMoveCaret) noexcept              { caretWheel = shouldMoveCaret; }
        bool isCaretWheel() const noexcept                              { return caretWheel; }

    private:
        SongDoc* document = nullptr;
        bool caretWheel = true;
        juce::Time lastWheelTime;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
    };
}
