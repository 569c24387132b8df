#pragma once

#include <atomic>

namespace pvl
{
    /** The peak level of one audio channel, fed by the audio thread block by block and read by
        a display. It measures only while switched on; switched off, feeding it costs one load. */
    class LevelMeter
    {
    public:
        LevelMeter() = default;

        /** Switches measuring on or off; switching clears the held peak. */
        void setEnabled (bool shouldMeasure) noexcept;
        bool isEnabled() const noexcept                 { return enabled.load (std::memory_order_relaxed); }

        /** Takes one block of samples (audio thread; lock-free, no allocation). */
        void measure (const float* samples, int numSamples) noexcept;

        /** The largest magnitude since the last call, which clears it. */
        float getAndResetPeak() noexcept                { return peak.exchange (0.0f); }

        /** The largest magnitude held now. */
        float getPeak() const noexcept                  { return peak.load(); }

    private:
        std::atomic<bool> enabled { false };
        std::atomic<float> peak { 0.0f };
    };
}
