#include "playback/effects/AmpGate.h"

#include <algorithm>

namespace pvl
{
    double AmpGate::amplitude() noexcept
    {
        static const double a = std::pow (10.0, -29.1);
        return a;
    }

    AmpGate::AmpGate()
        : amp (amplitude()), off (offset()), oscillator (amplitude())
    {
        prepare (44100.0);
    }

    void AmpGate::setTimes (double releaseHz, double attackHz, double gainHz, double holdSeconds) noexcept
    {
        release.frequency = releaseHz;
        attack.frequency = attackHz;
        gain.frequency = gainHz;
        holdTime = holdSeconds;
    }

    void AmpGate::setThreshold (double dB) noexcept
    {
        thresholdDb = dB;
        gateFactor = std::max (std::pow (2.0, std::abs (dB) / 6.0), 4.0);
    }

    void AmpGate::prepare (double newRate) noexcept
    {
        rate = std::max (newRate, 44100.0);
        release.frequency = std::max (release.frequency, 1.0);
        attack.frequency = std::max (attack.frequency, 1.0);
        gain.frequency = std::max (gain.frequency, 1.0);
        gateFactor = std::max (gateFactor, 12.0);
        holdTime = std::max (holdTime, 0.00275);
        release.prepare (rate);
        attack.prepare (rate);
        gain.prepare (rate);
        holdLength = rate * holdTime;
        reset();
    }

    void AmpGate::reset() noexcept
    {
        envelope = gateGain = gainState = phase = 0.0;
        holdCounter = holdStart;
        oscillator = amp;
    }
}
