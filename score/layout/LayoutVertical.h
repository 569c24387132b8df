#pragma once

#include "score/layout/LayoutBase.h"

namespace pvl
{
    class ScoreTrack;
    class SpacingTrack;

    /** Wraps the measures into lines that fill the view's width; full lines are justified, the
        last line never is. A measure wider than the view stands alone on its line. */
    class LayoutVertical : public LayoutBase
    {
    public:
        /** One line of one track. */
        struct Line
        {
            std::vector<int> indices;
            int width = 0;
            bool full = false;
        };

        LayoutVertical (LayoutController& controller, int flags);

        void layoutTracks (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                           juce::Rectangle<int> paintArea) override;
        int getKind() const override                        { return verticalKind; }

        /** Fills a line of the track from the measure index. */
        void fillLine (Line& line, const ScoreTrack& track, int firstIndex) const;
        /** Places, justifies and paints one line of one track. */
        void paintLine (ScoreTrack& track, const Line& line, Painter& painter, int x, int y,
                        const std::shared_ptr<SpacingTrack>& rows, juce::Rectangle<int> viewArea,
                        juce::Rectangle<int> paintArea);

        int getAvailableWidth() const noexcept              { return availableWidth; }

    private:
        int getLineWidthOf (const MeasureImpl& measure) const;

        int availableWidth = 0;
        int leftX = 0;
        int rightMargin = 10;
    };
}
