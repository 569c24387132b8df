#pragma once

#include <atomic>
#include <memory>

namespace pvl
{
    /** The peak level of a signal inside an internal effect: the owner hands it every block of
        one channel's samples on the audio thread; the level jumps up at once and falls back by
        0.99996 per sample (about 15 dB per second at 44.1 kHz), dropping to 0 below 0.001.

        While inactive it ignores samples and reads 0. A display (LevelMeterComponent) activates
        it while it exists.
    */
    class LevelMeter
    {
    public:
        /** The level stops falling and becomes 0 at or below this. */
        static constexpr float floorLevel = 0.001f;

        /** The fall per silent sample. */
        static constexpr double fallFactor = 0.99996;

        LevelMeter();
        virtual ~LevelMeter();

        /** Switches measuring on or off (message thread); either way every level restarts at 0. */
        virtual void setActive (bool shouldMeasure);

        /** The channel's level 0..1; 0 while inactive or for a channel the meter does not have. */
        virtual double getLevel (int channel) const;

        bool isActive() const noexcept                  { return active.load() != 0; }
        int getNumChannels() const noexcept             { return numChannels; }

        /** Takes one block of the first channel's samples (audio thread; no allocation, no lock). */
        void process (const float* samples, int numSamples) noexcept;

        /** The name the effects feed their meters by. */
        void measure (const float* samples, int numSamples) noexcept    { process (samples, numSamples); }

    private:
        int numChannels = 1;
        std::unique_ptr<std::atomic<double>[]> levels;
        std::atomic<int> active { 1 };
    };
}
