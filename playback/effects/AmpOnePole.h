#pragma once

namespace pvl
{
    /** The one-pole record behind every filter of the amp-head engine and its stages.

        Three per-sample forms share it: the low-pass (lp), the complement high-pass (hp), which
        is the one-zero smoother of the input minus the low-pass, and the one-zero smoother (z)
        on its own. With d = exp (-2 pi frequency / rate), g = 1 - d and a = -d:

            lp: y = g x - a y + eps
            hp: y = g x - a y + eps, out = g x1 - a x - y, x1 = x
            z:  out = g x1 - a x, x1 = x

        eps keeps the recursions of the engine out of subnormal numbers while it is fed silence.
    */
    struct AmpOnePole
    {
        /** The anti-denormal constant added in every low-pass and high-pass step. */
        static constexpr double epsilon = 1.0e-30;

        /** Lowest rate a record is prepared for. */
        static constexpr double minimumRate = 44100.0;

        double frequency = 1.0;
        double rate = minimumRate;
        double g = 0.0;
        double a = 0.0;
        double y = 0.0;
        double x1 = 0.0;

        AmpOnePole() = default;
        explicit AmpOnePole (double cornerFrequency) : frequency (cornerFrequency)    { prepare (minimumRate); }

        /** Takes the rate (raised to 44100) and recomputes; the corner is kept within 1.2e-6 .. rate / 2. */
        void prepare (double newRate) noexcept;

        /** Takes a new corner and rate. */
        void prepare (double newRate, double newFrequency) noexcept      { frequency = newFrequency; prepare (newRate); }

        /** Clears the state. */
        void reset() noexcept                                           { y = x1 = 0.0; }

        double lp (double x) noexcept
        {
            y = g * x - a * y + epsilon;
            return y;
        }

        double hp (double x) noexcept
        {
            y = g * x - a * y + epsilon;
            const double out = g * x1 - a * x - y;
            x1 = x;
            return out;
        }

        double z (double x) noexcept
        {
            const double out = g * x1 - a * x;
            x1 = x;
            return out;
        }
    };
}
