#pragma once

namespace pvl
{
    /** The oversampling filter of the amp-head engine: six identical second-order low-pass
        sections in direct form I, cornered at half the base rate (Q = 1) and run at the
        oversampled rate. The engine runs two in series after stuffing and two before summing
        its sub-samples back down.
    */
    class AmpLowPassCascade
    {
    public:
        static constexpr int numSections = 6;

        AmpLowPassCascade();

        /** Sets the base rate (at least 44100) and the factor (at least 2), recomputes the
            coefficients and clears the histories. */
        void prepare (double baseRate, double factor) noexcept;

        /** Clears the histories. */
        void reset() noexcept;

        /** Runs one oversampled sample through the six sections. */
        double process (double x) noexcept
        {
            for (auto& s : sections)
            {
                const double y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2;
                s.x2 = s.x1;
                s.x1 = x;
                s.y2 = s.y1;
                s.y1 = y;
                x = y;
            }

            return x;
        }

        double getBaseRate() const noexcept             { return baseRate; }
        double getFactor() const noexcept               { return factor; }
        double getOversampledRate() const noexcept      { return baseRate * factor; }

        /** The section coefficients in the order b0, b1, b2, a1, a2 (a1 and a2 subtracted). */
        void getCoefficients (double out[5]) const noexcept;

    private:
        struct Section { double x1 = 0, x2 = 0, y1 = 0, y2 = 0; };

        double baseRate = 44100.0;
        double factor = 2.0;
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        Section sections[numSections];
    };
}
