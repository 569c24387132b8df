#include "playback/effects/AmpInputStage.h"

namespace pvl
{
    AmpInputStage::AmpInputStage (double couplingHz, double brightHz, double midHighHz, double midLowHz,
                                  double mix, double gain)
        : midMix (mix), midGain (gain)
    {
        for (auto& f : coupling)
            f.frequency = couplingHz;

        for (auto& f : brightFilters)
            f.frequency = brightHz;

        for (int i = 0; i < 2; ++i)
        {
            midHigh[i].frequency = smoothLow[i].frequency = midHighHz;
            midLow[i].frequency = smoothHigh[i].frequency = midLowHz;
        }

        for (auto& f : outputFilters)
            f.frequency = outputCorner;

        prepare (AmpOnePole::minimumRate);
    }

    void AmpInputStage::prepare (double rate) noexcept
    {
        for (auto& f : coupling)        f.prepare (rate);
        for (auto& f : brightFilters)   f.prepare (rate);
        for (auto& f : midHigh)         f.prepare (rate);
        for (auto& f : midLow)          f.prepare (rate);
        for (auto& f : smoothLow)       f.prepare (rate);
        for (auto& f : smoothHigh)      f.prepare (rate);
        for (auto& f : outputFilters)   f.prepare (rate);
    }

    void AmpInputStage::reset() noexcept
    {
        for (auto& f : coupling)        f.reset();
        for (auto& f : brightFilters)   f.reset();
        for (auto& f : midHigh)         f.reset();
        for (auto& f : midLow)          f.reset();
        for (auto& f : smoothLow)       f.reset();
        for (auto& f : smoothHigh)      f.reset();
        for (auto& f : outputFilters)   f.reset();
    }

    double AmpInputStage::process (double u) noexcept
    {
        for (auto& f : coupling)
            u = f.hp (u);

        if (bright)
        {
            for (auto& f : brightFilters)
                u = f.hp (u);

            u *= brightGain;
        }

        const double s = midMix * midLow[0].lp (midHigh[0].hp (u)) + smoothHigh[0].z (smoothLow[0].z (u));
        u = midGain * (midMix * midLow[1].lp (midHigh[1].hp (s)) + smoothHigh[1].z (smoothLow[1].z (s)));

        for (auto& f : outputFilters)
            u = f.lp (u);

        return u;
    }
}
