#pragma once

#include "dsp/gui/MultiBandEQEditor.h"

#include <vector>

namespace cmn
{
    /** One column of the equaliser editor's graph: a transparent component over the graph that
        holds one draggable point. In a band column the point is a small disc whose horizontal
        position is the band's frequency within its own range and whose vertical position is its
        gain, and the wheel over the column sets the band's Q; in the gain column (band index −1)
        the point is a bar as wide as the column whose height is the overall gain.

        Message thread only.
    */
    class MultiBandEQEditor::EQFilterControl : public juce::Component,
                                               public juce::ComponentListener
    {
    public:
        /** The point of a column. */
        class DraggableDot : public juce::Component,
                             public juce::SettableTooltipClient
        {
        public:
            explicit DraggableDot (EQFilterControl& owner);

            juce::Colour colour;
            bool isGainDot = false;
            bool isHovered = false;
            bool isDragging = false;

            void mouseEnter (const juce::MouseEvent&) override;
            void mouseExit (const juce::MouseEvent&) override;
            void mouseDown (const juce::MouseEvent&) override;
            void mouseDrag (const juce::MouseEvent&) override;
            void mouseUp (const juce::MouseEvent&) override;
            void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
            void paint (juce::Graphics&) override;

        private:
            EQFilterControl& owner;
            juce::ComponentDragger dragger;
            juce::ComponentBoundsConstrainer constrainer;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableDot)
        };

        static constexpr float qSkewFactor = 0.25f;
        static constexpr float minimumQ = 0.15f, maximumQ = 20.0f;

        EQFilterControl (MultiBandEQEditor& editor, int bandIndex);
        ~EQFilterControl() override;

        /** Places the point from the equaliser's current values. */
        void positionDot();

        /** Sets the point's tooltip from the equaliser's current values. */
        void updateDotTooltip();

        /** Applies the point's new place after a drag step. */
        void dotMoved();

        /** A wheel step over the column: the band's Q on its skewed range. */
        void adjustQ (float wheelDelta);

        void resized() override;

        MultiBandEQEditor& getEditor() const noexcept           { return editor; }
        int getBandIndex() const noexcept                       { return bandIndex; }
        bool isGainColumn() const noexcept                      { return bandIndex < 0; }
        DraggableDot& getDot() noexcept                         { return dot; }
        int getDotWidth() const noexcept                        { return dotWidth; }
        int getDotHeight() const noexcept                       { return dotHeight; }
        float getQ() const noexcept                             { return q; }
        float getQPosition() const noexcept                     { return qPosition; }
        float getLowFrequency() const noexcept                  { return lowFrequency; }
        float getHighFrequency() const noexcept                 { return highFrequency; }

        /** The x positions (editor coordinates) of the column's quarter lines. */
        std::vector<float> gridLines;

    private:
        MultiBandEQEditor& editor;
        const int bandIndex;
        DraggableDot dot { *this };
        int dotWidth = 10, dotHeight = 10;
        float q = 0.0f, qPosition = 0.0f, qSkew = 0.0f, minQ = 0.0f, maxQ = 0.0f;
        float lowFrequency = 0.0f, highFrequency = 0.0f;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQFilterControl)
    };
}
