#pragma once

#include "commands/framework/EventListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class ScoreTrack;
    class LayoutStyles;

    /** A thin strip that shows the whole song of the caret's track at once: one box per measure,
        filled where the measure has notes, the current measure (or the range being dragged)
        highlighted, the loop range shaded, and a colour band over the measures that switch to a
        plug-in set of their own.

        Hovering names the measure under the mouse in the tooltip; a click moves the caret there
        through the go-to command; a drag selects a range of measures in the document.

        It listens to the document's update and transport events. Message thread only; before a
        drag starts the document locks are only tried, never waited for.
    */
    class TablatureBirdEyeView : public juce::Component,
                                 public EventListener,
                                 public juce::SettableTooltipClient
    {
    public:
        explicit TablatureBirdEyeView (SongDoc& document);
        ~TablatureBirdEyeView() override;

        //==============================================================================
        /** Takes the five colours the strip shares with the tablature's layout: background (1),
            selection (2), outside the loop (3), loop start (11) and loop end (12). */
        void applyLayoutColours (const LayoutStyles& styles);

        /** Shows the caret's track when it is not the one shown already. */
        void bindCaretTrack();

        /** Marks the measure with the number as current; below 1 the document's current measure. */
        void setCurrentMeasure (int measureNumber);

        /** The range of measure numbers spanned from x1 to x2; equal positions clear it. */
        void selectRange (int x1, int x2);

        /** The number of the measure under x; -1 outside the strip. */
        int measureAt (int x) const;

        //==============================================================================
        int getCurrentMeasureIndex() const noexcept                     { return currentMeasure; }
        int getRangeFirst() const noexcept                              { return rangeFirst; }
        int getRangeLast() const noexcept                               { return rangeLast; }
        bool isDragging() const noexcept                                { return dragging; }
        bool hasSarnsetBand() const noexcept                            { return hasSarnsets; }
        float getMeasureWidth() const noexcept                          { return measureWidth; }

        /** The text of the range bubble while it shows; empty otherwise. */
        juce::String getSelectionBubbleText() const;

        //==============================================================================
        void onEvent (EventBase& event) override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        class PopupDisplayComponent;

        /** One entry per measure header. */
        struct MeasureEntry
        {
            bool empty = true;              // the shown track's measure has no note in voice 0
            juce::uint32 colour = 0;        // the band colour of the header's plug-in set; 0 for none
        };

        void readLayoutColours();
        void updateGeometry();
        void updateTooltip (int x);
        void showSelectionBubble();
        void deleteBubble();
        int indexAt (int x) const;
        bool isPlayerBusy() const;

        SongDoc& document;
        std::shared_ptr<ScoreTrack> track;
        juce::uint32 trackColour = 0xFF000000;
        int currentMeasure = -1;
        juce::uint32 backgroundColour = 0xFFF6F6F6, selectionColour = 0x1F0078D7, loopStartColour = 0xFF000000,
                     loopEndColour = 0xFF000000, outsideLoopColour = 0x17808080;
        float measureWidth = 0.0f;
        bool hasSarnsets = false;
        int hoveredMeasure = -1;
        bool dragging = false;
        int dragStartX = 0;
        int rangeFirst = -1, rangeLast = -1;
        std::vector<MeasureEntry> measures;
        std::unique_ptr<PopupDisplayComponent> selectionBubble;
        int bubbleHoverTimeout = 2000;
        double lastBubbleDismissal = 0.0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablatureBirdEyeView)
    };
}
