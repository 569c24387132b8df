#pragma once

#include "dsp/FilterBase.h"
#include "playback/effects/RevAllpass.h"
#include "playback/effects/RevBase.h"
#include "playback/effects/RevComb.h"

namespace pvl
{
    /** The Freeverb-style stereo reverb of the "Reverberator" effect and of the channel graphs:
        eight parallel damped combs and four series all-passes per channel, both channels fed
        from one mono sum, on the reverb engine's frame.

        With the start values it adds the reverberation to the signal (wet 1, dry 1, width 1).
        Room size and damping are plain stores that may arrive from the message thread.
    */
    class FilterReverb : public RevBase,
                         public cmn::FilterBase
    {
    public:
        static constexpr int numCombs = 8;
        static constexpr int numAllpasses = 4;
        static constexpr int stereoSpread = 23;
        static constexpr float inputGain = 0.015f;
        static constexpr float roomScale = 0.296f;
        static constexpr float roomOffset = 0.7f;
        static constexpr float allpassFeedback = 0.5f;
        static constexpr float wetScale = 3.0f;
        static constexpr float dryScale = 2.0f;

        /** The channel graph's form: no delay lines until setSampleRate gives it a rate; blocks
            pass unchanged until then. */
        FilterReverb();

        /** The effect's form: ready to process when the rate is above 0. */
        FilterReverb (float sampleRate, int blockSize);

        ~FilterReverb() override;

        //==============================================================================
        /** Room size 0..1: comb feedback 0.7 + 0.296 x value on all sixteen combs. */
        void setRoomSize (float value) noexcept;
        float getRoomSize() const noexcept                  { return (roomSize - roomOffset) / roomScale; }

        /** Comb damping 0..1. */
        void setDamping (float value) noexcept;
        float getDamping() const noexcept                   { return damping; }

        /** The comb feedback value itself. */
        float getCombFeedback() const noexcept              { return roomSize; }

        const RevComb& getComb (int channel, int index) const noexcept           { return combs[channel & 1][index]; }
        const RevAllpass& getAllpass (int channel, int index) const noexcept     { return allpasses[channel & 1][index]; }

        //==============================================================================
        void setFsFactors() override;
        void mute() override;
        void processReplace (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) override;
        void setWet (float value) override;
        float getWet() const override                       { return wet / wetScale; }
        void setDry (float value) override;
        float getDry() const override                       { return dry / dryScale; }

        //==============================================================================
        void setSampleRate (float newSampleRate) override;
        void setBlockSize (int newBlockSize) override;
        void reset() override;
        void processSamples (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) override;
        void setParameterNormalised (int, float) override   {}
        float getParameterNormalised (int) const override   { return 0.0f; }
        void setPreset (int) override                       {}

    private:
        void core (float inL, float inR, float& wetL, float& wetR) noexcept;

        float roomSize = roomOffset + roomScale * 0.2f;
        float damping = 0.1f;
        RevAllpass allpasses[2][numAllpasses];
        RevComb combs[2][numCombs];
        bool hasDelayLines = false;

        JUCE_DECLARE_NON_COPYABLE (FilterReverb)
    };
}
