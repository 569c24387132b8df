#pragma once

#include "playback/effects/AmpOnePole.h"

#include <cmath>
#include <numbers>

namespace pvl
{
    /** The noise gate of the amp-head engine and its anti-denormal oscillator.

        The oscillator runs on every sub-sample and gives a signal of about 1e-29 that the
        engine substitutes for inputs too small to keep its filters out of subnormal numbers.
        The detector (when enabled) follows |gate factor x v| with a 120 Hz attack, a hold and
        a 12 Hz release, and turns the envelope's sixth power, smoothed at 93 Hz, into the gain.
    */
    class AmpGate
    {
    public:
        static constexpr double phaseIncrement = std::numbers::pi / 8.0;
        static constexpr double wrapLimit = 8.0 * std::numbers::pi;
        static constexpr double wrapStep = 4.0 * std::numbers::pi;
        static constexpr double holdStart = 0.12513;

        /** Oscillator amplitude A = 10^-29.1; the floor below which inputs are replaced is 2.37 A. */
        static double amplitude() noexcept;
        static double offset() noexcept                 { return 1.29 * amplitude(); }
        static double floor() noexcept                  { return 2.37 * amplitude(); }

        AmpGate();

        /** Sets the three smoothing corners and the hold time (enforced by prepare). */
        void setTimes (double releaseHz, double attackHz, double gainHz, double holdSeconds) noexcept;

        /** Stores the threshold in dB; the factor becomes 2^(|T| / 6), at least 4. */
        void setThreshold (double dB) noexcept;
        double getThreshold() const noexcept            { return thresholdDb; }

        /** Sets the gate factor directly (the engine's construction and initialisation). */
        void setFactor (double newFactor) noexcept      { gateFactor = newFactor; }
        double getFactor() const noexcept               { return gateFactor; }

        void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
        bool isEnabled() const noexcept                 { return enabled; }

        /** Takes the rate (at least 44100), enforces the limits, computes the coefficients and
            the hold length, and clears the state. */
        void prepare (double newRate) noexcept;

        /** Clears the state: envelope, gains and phase 0, hold counter 0.12513, oscillator at A. */
        void reset() noexcept;

        /** Advances the oscillator one sub-sample and returns its output. */
        double stepOscillator() noexcept
        {
            phase += phaseIncrement;

            if (phase >= wrapLimit)
                phase -= wrapStep;

            oscillator = std::sin (phase) * amp + off;
            return oscillator;
        }

        /** Runs the detector on one sub-sample v (before the boost); returns the gate gain. */
        double stepDetector (double v) noexcept
        {
            const double t = std::abs (gateFactor * v);

            if (envelope > t)
            {
                if (holdCounter > 0.0)
                    holdCounter -= 1.0;
                else
                    envelope = release.g * t - release.a * envelope + AmpOnePole::epsilon;
            }
            else
            {
                holdCounter = holdLength;
                envelope = attack.g * t - attack.a * envelope + AmpOnePole::epsilon;
            }

            if (envelope > 1.0)
                envelope = 1.0;

            const double e2 = envelope * envelope;
            gainState = gain.g * (e2 * e2 * e2) - gain.a * gainState + AmpOnePole::epsilon;
            gateGain = gainState;
            return gateGain;
        }

        double getOscillator() const noexcept           { return oscillator; }
        double getGateGain() const noexcept             { return gateGain; }
        double getEnvelope() const noexcept             { return envelope; }
        double getHoldCounter() const noexcept          { return holdCounter; }
        double getHoldLength() const noexcept           { return holdLength; }
        double getPhase() const noexcept                { return phase; }
        double getRate() const noexcept                 { return rate; }

    private:
        AmpOnePole release { 12.0 }, attack { 120.0 }, gain { 93.0 };
        double holdTime = 0.057;
        double holdLength = 0.0;
        double holdCounter = holdStart;
        double thresholdDb = 72.0;
        double gateFactor = 4096.0;
        double rate = 44100.0;
        double phase = 0.0;
        double amp, off;
        double oscillator;
        double envelope = 0.0;
        double gateGain = 0.0;
        double gainState = 0.0;
        bool enabled = true;
    };
}
