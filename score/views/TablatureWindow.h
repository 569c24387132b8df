#pragma once

#include "commands/framework/EventListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn { class SvgDrawableButton; }

namespace pvl
{
    class SongDoc;
    class TablatureEditor;
    class TablatureZoomCombo;

    /** The content of the score window of the 3D mode: a toolbar row (standard notation and
        tablature switches, the zoom drop-down) above the document's tablature pane, which it
        re-targets to the "3d.score." settings. The pane is the document's and is not owned.

        Message thread only.
    */
    class TablatureWindow : public juce::Component,
                            public EventListener,
                            private juce::Button::Listener
    {
    public:
        /** The toolbar row's height. */
        static constexpr int toolbarHeight = 28;

        TablatureWindow (SongDoc& document, TablatureEditor& pane);
        ~TablatureWindow() override;

        /** The switches show their commands' tick and enabled states. */
        void updateButtons();

        cmn::SvgDrawableButton& getNotationButton() const noexcept     { return *notationButton; }
        cmn::SvgDrawableButton& getTablatureButton() const noexcept    { return *tablatureButton; }
        TablatureZoomCombo& getZoomCombo() const noexcept               { return *zoomCombo; }

        void onEvent (EventBase&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void buttonClicked (juce::Button*) override;

        SongDoc& document;
        TablatureEditor& pane;
        std::unique_ptr<cmn::SvgDrawableButton> notationButton, tablatureButton;
        std::unique_ptr<TablatureZoomCombo> zoomCombo;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablatureWindow)
    };
}
