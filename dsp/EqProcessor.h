#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace cmn
{
    /** The small band equaliser that the modelling side's equaliser and tone-stack models embed:
        an ordered list of second-order bands, each of one of eight types, run in series over a
        single channel.

        The owner adds its bands in its set-up, sets the sample rate and calls process() from the
        audio thread. Rebuilding the band list from another thread is safe: a block processed
        meanwhile is copied through unfiltered, and the rebuild waits for a block in flight to
        finish before it touches the list (the audio thread itself never waits).
    */
    class EqProcessor
    {
    public:
        /** Band types. */
        enum BandType
        {
            lowPass = 1,
            highPass = 2,
            bandPass = 3,
            notch = 4,
            allPass = 5,        // also used for any unknown type number
            lowShelf = 6,
            highShelf = 7,
            peak = 8
        };

        /** One band: its design, the filter the processor runs and double copies of its coefficients. */
        struct Band
        {
            /** Computes the coefficients from the band's type and loads them into both filters. */
            void updateCoefficients();

            juce::IIRCoefficients coefficients;
            juce::SingleThreadedIIRFilter filterLeft;   // the filter the processor runs
            juce::SingleThreadedIIRFilter filterRight;  // loaded alike; not run by the processor
            int type = peak;
            double frequency = 1000.0;
            double lowEdge = 1000.0, highEdge = 1000.0;
            double sampleRate = 44100.0;
            double q = 0.7071;
            double gain = 1.0;                          // linear, for the shelf and peak types
            double response[6] {};                      // b0, b1, b2, a0 = 1, a1, a2

            JUCE_LEAK_DETECTOR (Band)
        };

        /** Registered with the processor; nothing here notifies it. */
        class Listener
        {
        public:
            virtual ~Listener() = default;

            /** Called when the processor's bands change. */
            virtual void eqProcessorChanged (EqProcessor&) {}
        };

        /** An active processor at 44100 Hz with no bands. */
        EqProcessor();

        /** Destructor. */
        virtual ~EqProcessor();

        //==============================================================================
        /** Recomputes every band for a new sample rate (nothing happens when it is the same). */
        void setSampleRate (double newSampleRate);

        /** Copies the input to the output and runs it through the bands in order. */
        void process (const float* input, float* output, int numSamples) noexcept;

        /** Appends a band; gains of -100 dB or less give a band gain of 0. */
        void addBand (int type, float frequency, float q, float gainDb);

        /** Rebuilds the default layout for the current number of bands: peak bands over fixed
            ranges for 6 and 10 bands, over 60..12000 Hz for any other number. */
        void resetBands();

        //==============================================================================
        int getNumBands() const noexcept                    { return bands.size(); }
        const Band* getBand (int index) const noexcept      { return bands[index]; }

        bool isActive() const noexcept                      { return active.load() != 0; }
        void setActive (bool shouldBeActive) noexcept       { active.store (shouldBeActive ? 1 : 0); }

        /** The overall gain value; the block is not scaled by it. */
        float getGain() const noexcept                      { return gain; }
        void setGain (float newGain) noexcept               { gain = newGain; }
        float getAppliedGain() const noexcept               { return appliedGain; }

        double getSampleRate() const noexcept               { return sampleRate; }
        float getMaxGainDb() const noexcept                 { return maxGainDb; }
        float getMinFrequency() const noexcept              { return minFrequency; }
        float getMaxFrequency() const noexcept              { return maxFrequency; }

        void addListener (Listener* l)                      { listeners.add (l); }
        void removeListener (Listener* l)                   { listeners.remove (l); }

    private:
        class BandListEdit;

        std::atomic<int> active { 1 };
        float gain = 1.0f;
        double sampleRate = 44100.0;
        float maxGainDb = 24.0f;
        float minFrequency = 20.0f;
        float maxFrequency = 20000.0f;
        std::atomic<int> busy { 0 };
        std::atomic<int> processing { 0 };
        juce::OwnedArray<Band> bands;
        float appliedGain = 1.0f;
        juce::ListenerList<Listener> listeners;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqProcessor)
    };
}
