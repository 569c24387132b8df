#pragma once

#include "editor/CtrlTrackRowComp.h"

namespace pvl
{
    /** The row of the measure headers (track number -2) at the top of the tablature pane: shows
        the current measure number out of the song's measures. It is always shown while the
        pane shows rows. */
    class MeasureHeadersRowComp : public CtrlTrackRowComp
    {
    public:
        explicit MeasureHeadersRowComp (SongDoc& document);
        ~MeasureHeadersRowComp() override;

        /** There is no track of number -2: nothing to bind. */
        void bindTrack() override                                       {}
        int getRowHeight() const override;
        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeasureHeadersRowComp)
    };
}
