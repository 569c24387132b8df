#pragma once

#include "score/layout/LayoutLinear.h"

namespace pvl
{
    /** Each track is one strip of all its measures, never collapsed; after the last measure the
        staff lines run on to the right edge of the view. */
    class LayoutHorizontal : public LayoutLinear
    {
    public:
        LayoutHorizontal (LayoutController& controller, int flags);

        void layoutTracks (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                           juce::Rectangle<int> paintArea) override;
        int getKind() const override                        { return horizontalKind; }
        void setScale (float newScale) override             { LayoutBase::setScale (newScale); }
        void setFlags (int newFlags) override               { LayoutBase::setFlags (newFlags); }

        /** Draws a track's notation and tablature lines from x over length pixels. */
        void extendStaffLines (ScoreTrack& track, const SpacingTrack& rows, Painter& painter, int x, int y, int length);
    };
}
