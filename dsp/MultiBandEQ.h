#pragma once

#include "dsp/EqProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>

namespace cmn
{
    /** The ten-band equaliser shared by the "Equalizer" effect, the audio tracks, the track
        equaliser dialog, its editor and its presets: the model (bands of eight types, an overall
        gain and an on/off flag), the stereo processor, and the owner of the saved form "eq_fx".

        Bands follow the band rules of EqProcessor, which keep every design finite (a band gain
        of 0, a q of 0 or a frequency beyond Nyquist included). Layout changes build the new bands
        before taking the band lock and only swap them in under it.

        Band edits are announced to the listeners once, 250 ms after the last edit of a burst.
    */
    class MultiBandEQ : private juce::Timer
    {
    public:
        using EQBand = EqProcessor::Band;

        class Listener
        {
        public:
            virtual ~Listener() = default;
            virtual void bandsRebuilt (MultiBandEQ*) = 0;
            virtual void parametersChanged (MultiBandEQ*) = 0;
        };

        static constexpr const char* xmlTag = "eq_fx";
        static constexpr int notifyDelayMs = 250;
        static constexpr double minimumFileQ = 0.15;
        static constexpr double maximumFileQ = 20.0;

        explicit MultiBandEQ (int numBands);
        ~MultiBandEQ() override;

        /** Rebuilds the bands: layout 1 with 10 bands gives the octave layout, anything else the
            6-band one; a count below 1 keeps the current number. */
        void setBandLayout (int layoutKind, int count, bool notify);

        /** Copies everything into another equaliser; its listeners are not told. */
        void copySettingsTo (MultiBandEQ& destination) const;

        //==============================================================================
        void prepare (double sampleRate);
        void processBlock (juce::AudioBuffer<float>& buffer) noexcept;
        void setSampleRate (double sampleRate);

        //==============================================================================
        bool isActive() const noexcept                      { return active.load() != 0; }
        void setActive (bool shouldBeActive) noexcept       { active.store (shouldBeActive ? 1 : 0); }

        void setGainDb (float db);
        float getGainDb() const;

        int getNumBands() const noexcept                    { return bands.size(); }
        float getMaxGainDb() const noexcept                 { return maxGainDb; }
        float getMinFrequency() const noexcept              { return minFrequency; }
        float getMaxFrequency() const noexcept              { return maxFrequency; }
        double getSampleRate() const noexcept               { return sampleRate; }

        int getBandType (int index) const                   { return bands[index]->type; }
        double getBandFrequency (int index) const           { return bands[index]->frequency; }
        double getBandQ (int index) const                   { return bands[index]->q; }
        juce::Range<double> getBandRange (int index) const  { return { bands[index]->lowEdge, bands[index]->highEdge }; }
        double getBandGain (int index) const                { return bands[index]->gain; }
        float getBandGainDb (int index) const;

        void setBandType (int index, int type);
        void setBandFrequencyAndGain (int index, double frequency, float gainDb);
        void setBandQ (int index, double q);

        /** |H| of one band at a frequency. */
        double getBandMagnitude (int index, double frequency) const;

        /** The band's curve as the editor draws it: types 1 to 5 scaled by the band gain. */
        double getBandDisplayMagnitude (int index, double frequency) const;

        /** The short ("Peak") or long ("Peak filter") name of a band type; empty outside 1..8. */
        static juce::String getTypeName (int type, bool shortName);

        void addListener (Listener* listener)               { listeners.add (listener); }
        void removeListener (Listener* listener)            { listeners.remove (listener); }

        //==============================================================================
        /** Appends "eq_fx" to the parent. */
        void writeXml (juce::XmlElement& parent) const;

        /** Reads the parent's first "eq_fx"; without one the default bands come back. Values
            that are not finite take their defaults; q is limited to 0.15..20 and band gains to
            the ±24 dB range. */
        void readXml (const juce::XmlElement& parent);

    private:
        static double magnitudeOf (const EQBand& band, double frequency);
        static std::unique_ptr<EQBand> makeBand (double low, double high, double sampleRate);
        void notifyLater();
        void timerCallback() override;
        void swapBands (juce::OwnedArray<EQBand>& newBands);

        std::atomic<int> active { 1 };
        juce::SmoothedValue<float> gainLeft { 1.0f }, gainRight { 1.0f };
        double sampleRate = 44100.0;
        float maxGainDb = 24.0f;
        float minFrequency = 20.0f, maxFrequency = 20000.0f;
        juce::CriticalSection bandLock;
        juce::OwnedArray<EQBand> bands;
        juce::ListenerList<Listener> listeners;
        bool prepared = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiBandEQ)
    };
}
