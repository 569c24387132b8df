#pragma once

#include "playback/effects/AmpChannelPreset.h"
#include "playback/effects/AmpClipper.h"
#include "playback/effects/AmpSag.h"

namespace pvl
{
    /** One channel voicing of the amp-head engine: a pre-gain, two to four clipper stages and a
        post-gain, with a sag detector that colours every stage. The engine computes preGain,
        blend and postGain from its smoothed gain once per input sample.
    */
    class AmpChannel
    {
    public:
        static constexpr int maxStages = 4;
        static constexpr int maxStoredStages = 6;

        AmpChannel();

        /** Builds the clippers and the sag from a voicing row; the stage count is lowered to 6. */
        void install (const AmpChannelPreset& row) noexcept;

        void prepare (double rate) noexcept;
        void reset() noexcept;

        /** Runs the sag detector on the boosted sample; the output serves the rest of the sub-sample. */
        double processSag (double v) noexcept
        {
            sagOutput = sag.process (v);
            return sagOutput;
        }

        /** Pre-gain, the clipper stages in order and the post-gain. */
        double processDrive (double u) noexcept
        {
            driveSample = u * preGain;
            const int n = stageCount < maxStages ? stageCount : maxStages;

            for (int i = 0; i < n; ++i)
                driveSample = clippers[i].process (driveSample, sagOutput);

            return driveSample * postGain;
        }

        /** Sets pre-gain, blend and post-gain from the shaped gain a (0 .. 1). */
        void setControls (double a) noexcept;

        int getStageCount() const noexcept              { return stageCount; }
        int getClipperType (int i) const noexcept       { return clippers[i].getType(); }
        int getSagType() const noexcept                 { return sag.getType(); }
        double getPreGain() const noexcept              { return preGain; }
        double getBlend() const noexcept                { return blend; }
        double getPostGain() const noexcept             { return postGain; }
        double getSagOutput() const noexcept            { return sagOutput; }
        const AmpClipper& getClipper (int i) const noexcept     { return clippers[i]; }

    private:
        int stageCount = 4;
        double driveSample = 0.0;
        double sagOutput = 0.0;
        AmpClipper clippers[maxStages];
        AmpSag sag;
        double preLo = 0.0912, preHi = 1.0;
        double blendLo = 0.012, blendHi = 1.0;
        double postLo = 0.5025, postHi = 0.5025;
        double preGain = 0.5, blend = 0.5, postGain = 0.5;
    };
}
