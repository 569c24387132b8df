#pragma once

#include "editor/MeasureLasso.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace pvl
{
    class Painter;
    class SongDoc;

    /** The tablature view's editing kit: the editing-mode bits, the pointer tracking of note
        entry, the mouse-down position and the rubber band of a drag.

        The mode bits come from the setting "editor.options" (7 when it is not stored): 0x1
        natural-key input, 0x2 sound while editing, 0x4 note entry on the notation staff.

        Message thread only.
    */
    class EditorKit
    {
    public:
        /** The mode bit of note entry with the mouse. */
        static constexpr int noteEntryFlag = 0x4;

        /** A kit for the view (which becomes the rubber band's parent) of the document. */
        EditorKit (juce::Component& view, SongDoc& document);
        ~EditorKit();

        /** Sets the editing-mode bits; with store they are written to "editor.options". */
        void setEditFlags (int flags, bool store = false);
        int getEditFlags() const noexcept                               { return editFlags; }
        bool isNoteEntry() const noexcept                               { return (editFlags & noteEntryFlag) != 0; }

        /** Follows the pointer for the note-entry preview (content coordinates). */
        void trackPointer (juce::Point<int> position);

        void mouseDrag (const juce::MouseEvent&);
        void mouseUp (const juce::MouseEvent&);
        void mouseDoubleClick (const juce::MouseEvent&);

        /** The position of the last click that was not a popup-menu click. */
        void setMouseDownPosition (juce::Point<int> position) noexcept { mouseDownPosition = position; }
        juce::Point<int> getMouseDownPosition() const noexcept          { return mouseDownPosition; }

        /** The hover position of the note-entry preview; (-1, -1) when none. */
        void setHoverPosition (juce::Point<int> position) noexcept     { hoverPosition = position; }
        juce::Point<int> getHoverPosition() const noexcept              { return hoverPosition; }

        /** The area the note-entry preview was drawn in (empty when none). */
        juce::Rectangle<int> getPreviewArea() const noexcept            { return previewArea; }
        void dropPreview() noexcept                                     { previewArea = {}; }

        /** Paints the kit's marks after the layout has painted (the view's paint calls it). */
        void paintSelection (Painter& painter);

        MeasureLasso& getLasso() noexcept                               { return lasso; }
        bool isLassoVisible() const                                     { return lasso.isVisible(); }

    private:
        juce::Component& view;
        SongDoc& document;
        MeasureLasso lasso;
        int editFlags = 7;
        juce::Point<int> mouseDownPosition;
        juce::Point<int> hoverPosition { -1, -1 };
        juce::Rectangle<int> previewArea;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorKit)
    };
}
