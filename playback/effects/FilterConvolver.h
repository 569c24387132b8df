#pragma once

#include "app/ChangeNotifier.h"
#include "dsp/FilterBase.h"
#include "dsp/LevelMeter.h"
#include "playback/effects/GainRamp.h"
#include "playback/effects/IRAgent.h"

#include <atomic>
#include <memory>
#include <vector>

namespace pvl
{
    class IRCalculation;

    /** The impulse-response convolver of the "Convolver" effect and of the amp head's speaker
        simulation: two routes (left to left, right to right) convolve their input with a
        prepared impulse, pass a low and a high cut, and the wet sum is mixed with the dry input
        under click-free ramps. Impulses are prepared on the "IRCalculation" thread and swapped
        in with a fade; the audio path takes no lock and allocates nothing.
    */
    class FilterConvolver : public cmn::FilterBase,
                            public ChangeNotifier
    {
    public:
        /** The resource id of built-in impulse 0; the others follow. */
        static constexpr int firstImpulseResource = 1505;
        static constexpr int defaultImpulse = 3;

        FilterConvolver (float sampleRate, int blockSize, void* owner = nullptr);
        ~FilterConvolver() override;

        //==============================================================================
        void setWetGainDb (float dB);
        void setBalance (float value);
        void setLowCutFrequency (float hz);
        void setHighCutFrequency (float hz);
        void setNormalisationGainDb (float dB);
        void enableNormalisation();

        float getWetGainDb() const noexcept             { return wetGainDb.load(); }
        float getBalance() const noexcept               { return balance.load(); }
        float getLowCutFrequency() const noexcept       { return lowCutFrequency.load(); }
        float getHighCutFrequency() const noexcept      { return highCutFrequency.load(); }
        bool isNormalisationEnabled() const noexcept    { return normalise.load(); }
        float getNormalisationGainDb() const noexcept   { return normalisationGainDb.load(); }
        std::uint64_t getHeadBlockSize() const;
        std::uint64_t getTailBlockSize() const;

        //==============================================================================
        /** Gives an audio file to both routes; the built-in index becomes -1. */
        void setImpulseFile (const juce::File& file);

        /** Gives the bytes of an audio file to both routes; the built-in index becomes -1. */
        void setImpulseData (const void* bytes, int size);

        /** Stops a running calculation (waiting for it) and starts a new one. */
        void recalculate();

        /** Waits for the last calculation to end; for owners that must know the impulse is in. */
        void waitForCalculation();

        static const juce::StringArray& getBuiltInImpulseNames();
        static int getNumBuiltInImpulses() noexcept     { return 9; }

        IRAgent* findAgent (juce::int64 inputChannel, juce::int64 outputChannel) const noexcept;
        const std::vector<IRAgent*>& getAgents() const noexcept     { return agentPointers; }

        LevelMeter& getDryMeter (int channel) noexcept  { return channel == 0 ? dryMeter0 : dryMeter1; }
        LevelMeter& getWetMeter (int channel) noexcept  { return channel == 0 ? wetMeter0 : wetMeter1; }

        //==============================================================================
        void setSampleRate (float newSampleRate) override       { cmn::FilterBase::setSampleRate (newSampleRate); }
        void setBlockSize (int newBlockSize) override           { cmn::FilterBase::setBlockSize (newBlockSize); }
        void reset() override;
        void process (juce::AudioBuffer<float>& buffer, int inputChannels) override;
        void setParameter (int, int) override                   {}
        int getParameter (int) const override                   { return 0; }
        void setPreset (int index) override;

    private:
        void processPiece (juce::AudioBuffer<float>& buffer, int start, int n, int inputChannels) noexcept;
        void store (std::atomic<float>& field, float value);

        juce::AudioBuffer<float> wetBuffer;
        std::vector<float> routeScratch;
        std::vector<std::unique_ptr<IRAgent>> agents;
        std::vector<IRAgent*> agentPointers;
        mutable juce::CriticalSection settingsLock;
        std::uint64_t headBlockSize = 1;
        std::uint64_t tailBlockSize = 8192;
        int capacity = 1;
        std::atomic<bool> normalise { true };
        std::atomic<float> normalisationGainDb { 0.0f };
        std::atomic<float> wetGainDb { 0.0f };
        std::atomic<float> balance { 0.0f };
        std::atomic<float> lowCutFrequency { 0.0f };
        std::atomic<float> highCutFrequency { 20000.0f };
        GainRamp dryGain, wetGain;
        GainRamp dryStartRamp { 1.0f, 0.0f, 0.01f };
        juce::CriticalSection calculationLock;
        std::unique_ptr<IRCalculation> calculation;
        LevelMeter dryMeter0, dryMeter1, wetMeter0, wetMeter1;

        JUCE_DECLARE_NON_COPYABLE (FilterConvolver)
    };
}
