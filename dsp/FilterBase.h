#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace cmn
{
    /** The common base of the stomp-box style processors: chorus, compressor, noise gate,
        overdrive, stomp, and the filters of the internal effects.

        A filter processes one block of one or two channels in place, knows its sample rate and
        block size, and exposes a flat list of integer parameters (mostly 0..127) with a table
        of factory presets. Its owner builds it in a prepare step, calls process() from the
        audio thread, and sets parameters from any thread as plain values the next block reads.
    */
    class FilterBase
    {
    public:
        /** Stores the sample rate, block size and the owner (kept for derived classes only). */
        FilterBase (float sampleRate, int blockSize, void* owner = nullptr);

        /** Destructor. */
        virtual ~FilterBase();

        //==============================================================================
        /** Stores the sample rate in its three forms. */
        virtual void setSampleRate (float newSampleRate);

        /** Stores the number of samples per block. */
        virtual void setBlockSize (int newBlockSize);

        /** Called by the owning plug-in when its bypass flag changes. */
        virtual void bypassChanged (bool bypassed);

        /** Returns the filter to silence without touching its parameters. */
        virtual void reset();

        /** When true the owner skips process(). */
        virtual bool isProcessingSuspended() const;

        /** Processes a one- or two-channel buffer in place; with inputChannels 1 a stereo buffer's
            outputs are both made from its left channel. Other channel counts are left untouched. */
        virtual void process (juce::AudioBuffer<float>& buffer, int inputChannels);

        /** Processes one block. A null right pointer means mono. Each output may be its own input,
            and the right input may be the left output (a mono input in a stereo buffer). */
        virtual void processSamples (const float* inLeft, const float* inRight,
                                     float* outLeft, float* outRight, int numSamples);

        //==============================================================================
        /** Sets a parameter from a value 0..1, scaled to 0..127 and rounded half to even. */
        virtual void setParameterNormalised (int index, float value);

        /** Sets a parameter by its integer value; unknown indices are ignored. */
        virtual void setParameter (int index, int value);

        /** Returns a parameter's integer value, or 0 for unknown indices. */
        virtual int getParameter (int index) const;

        /** Returns getParameter (index) / 127, clamped to 0..1. */
        virtual float getParameterNormalised (int index) const;

        /** Loads a factory preset; the base only stores the index. */
        virtual void setPreset (int index);

        //==============================================================================
        /** The factory preset last loaded, or -1. */
        int getPresetIndex() const noexcept                 { return presetIndex; }

        /** The sample rate in Hz. */
        float getSampleRate() const noexcept                { return sampleRate; }

        /** The sample rate truncated toward zero. */
        int getSampleRateInt() const noexcept               { return sampleRateInt; }

        /** The number of samples per block the filter is prepared for. */
        int getBlockSize() const noexcept                   { return blockSize; }

        /** The owner given at construction. */
        void* getOwner() const noexcept                     { return owner; }

    protected:
        /** Applies one row of a preset table parameter by parameter, unless the index is the
            current one or lies outside the table. Returns true when the row was applied. */
        bool applyPresetRow (int index, const int* table, int numRows, int numColumns);

        /** A lock that derived filters may use for their own state; never taken while processing. */
        juce::CriticalSection lock;

        int blockSize = 0;
        int sampleRateInt = 0;
        float sampleRate = 0.0f;
        float sampleRateInverse = 0.0f;
        int presetIndex = -1;
        void* owner = nullptr;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterBase)
    };
}
