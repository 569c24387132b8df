#pragma once

#include "editor/CtrlTrackRowComp.h"

namespace pvl
{
    /** The row of a backing-audio track (-32 and below), with its 384 x 64 waveform cache. */
    class AudioCtrlTrackRowComp : public CtrlTrackRowComp
    {
    public:
        AudioCtrlTrackRowComp (SongDoc& document, int trackNumber);
        ~AudioCtrlTrackRowComp() override;

        /** The waveform cache the row draws from. */
        juce::Image& getWaveformCache() noexcept                        { return waveformCache; }

    private:
        juce::Image waveformCache { juce::Image::ARGB, 384, 64, true };
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioCtrlTrackRowComp)
    };
}
