#include "playback/effects/AmpChannel.h"

#include <algorithm>

namespace pvl
{
    AmpChannel::AmpChannel()
    {
        // Before initialisation: four stages of the first type and the neutral ranges.
        install ({ 4, 1, 0.0912, 1.0, 0.012, 1.0, 0.5025, 0.5025 });
    }

    void AmpChannel::install (const AmpChannelPreset& row) noexcept
    {
        for (auto& c : clippers)
            c.setType (row.type);

        sag.setType (row.type);
        stageCount = std::min (row.stageCount, maxStoredStages);
        preLo = row.preLo;
        preHi = row.preHi;
        blendLo = std::clamp (row.blendLo, 0.0, 1.0);
        blendHi = std::clamp (row.blendHi, 0.0, 1.0);
        postLo = row.postLo;
        postHi = row.postHi;
        preGain = blend = postGain = 0.5;
        driveSample = sagOutput = 0.0;
    }

    void AmpChannel::prepare (double rate) noexcept
    {
        for (auto& c : clippers)
            c.prepare (rate);

        sag.prepare (rate);
        driveSample = sagOutput = 0.0;
    }

    void AmpChannel::reset() noexcept
    {
        for (auto& c : clippers)
            c.reset();

        sag.reset();
        driveSample = sagOutput = 0.0;
    }

    void AmpChannel::setControls (double a) noexcept
    {
        preGain = (1.0 - a) * preLo + a * preHi;
        blend = (1.0 - a) * blendLo + a * blendHi;

        for (auto& c : clippers)
            c.setBlend (blend);

        const double a2 = a * (2.0 - a);
        postGain = (1.0 - a2) * postLo + a2 * postHi;
    }
}
