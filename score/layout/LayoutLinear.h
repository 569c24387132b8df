#pragma once

#include "score/layout/LayoutBase.h"

namespace pvl
{
    class ScoreTrack;
    class SpacingTrack;

    /** The default layout: each track is one strip of all its measures; in the multitrack view
        collapsed tracks are drawn as bands, without gaps. */
    class LayoutLinear : public LayoutBase
    {
    public:
        LayoutLinear (LayoutController& controller, int flags);

        void layoutTracks (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                           juce::Rectangle<int> paintArea) override;
        int getKind() const override                        { return linearKind; }
        void setScale (float newScale) override;
        void setFlags (int newFlags) override;

        /** Places and paints one track's measures in a strip; returns contentWidth. */
        virtual int layoutTrackMeasures (ScoreTrack& track, Painter& painter, int x, int y,
                                         const std::shared_ptr<SpacingTrack>& rows,
                                         juce::Rectangle<int> viewArea, juce::Rectangle<int> paintArea);

    protected:
        /** Whether a measure of the strip lies near enough to the view to be painted. */
        static bool isStripVisible (juce::Rectangle<int> viewArea, int x, int y, int w, int h);
        /** The width a measure takes in the strip. */
        int getStripWidth (const MeasureImpl& measure) const;
        /** Collects the track's laid-out measures. */
        static std::vector<MeasureImpl*> getMeasures (const ScoreTrack& track);
        /** The collapsed drawing applies to this track. */
        bool drawsCollapsed (const ScoreTrack& track) const;

        bool neverCollapse = false;
    };
}
