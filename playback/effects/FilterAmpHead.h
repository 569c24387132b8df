#pragma once

#include "dsp/FilterBase.h"
#include "dsp/FilterSection.h"
#include "dsp/WaveShaper.h"
#include "playback/effects/FilterConvolver.h"

#include <atomic>
#include <memory>

namespace pvl
{
    /** The filter of the "AmpHead" effect: a three-band amplifier. Crossovers split each side
        into bass, middle and treble; each band is driven into its own wave-shaper curve and
        mixed back at its own level; an output gain, pan and cross-feed, a 30 Hz high-pass and
        an optional speaker simulation (a built-in cabinet impulse, wet only) follow.

        Parameters are integers (see setParameter): most arrive from the message thread as plain
        values. What would disturb a block in progress is only requested there and carried out
        by the audio thread at the start of its next block: the shaping amounts' new targets,
        the moved crossovers, and the reset that follows a voice, a preset or reset().

        Memory is sized at construction for the construction block size; longer blocks are
        processed in pieces, so no block call allocates.
    */
    class FilterAmpHead : public cmn::FilterBase
    {
    public:
        enum Band { bass = 0, middle, treble, numBands };

        static constexpr int numParameters = 15;
        static constexpr int numVoices = 7;
        static constexpr int numPresets = 8;
        static constexpr int numCurves = 30;
        static constexpr int speakerImpulse = 8;
        static constexpr float amountRampSeconds = 0.05f;

        FilterAmpHead (float sampleRate, int blockSize);
        ~FilterAmpHead() override;

        //==============================================================================
        /** Drive from x in 0 .. 1: drive = x x 127 rounded, 0 .. 127; every shaping amount follows. */
        void setDrive (float x);
        float getDrive() const noexcept                         { return (float) drive / 127.0f; }

        /** Volume from x in 0 .. 1: volume = x x 127 rounded, 0 .. 127. */
        void setVolume (float x);
        float getVolume() const noexcept                        { return (float) volume / 127.0f; }

        void setBassLevel (float x)                             { setLevel (bass, x); }
        void setMiddleLevel (float x)                           { setLevel (middle, x); }
        void setTrebleLevel (float x)                           { setLevel (treble, x); }
        float getBassLevel() const noexcept                     { return levels[bass]; }
        float getMiddleLevel() const noexcept                   { return levels[middle]; }
        float getTrebleLevel() const noexcept                   { return levels[treble]; }

        void setBassCurve (int c) noexcept                      { setCurve (bass, c); }
        void setMiddleCurve (int c) noexcept                    { setCurve (middle, c); }
        void setTrebleCurve (int c) noexcept                    { setCurve (treble, c); }
        int getBassCurve() const noexcept                       { return curves[bass]; }
        int getMiddleCurve() const noexcept                     { return curves[middle]; }
        int getTrebleCurve() const noexcept                     { return curves[treble]; }

        void setPan (float x) noexcept;
        float getPan() const noexcept                           { return pan; }
        void setWidth (float x) noexcept;
        float getWidth() const noexcept                         { return width; }
        void setInvert (bool on) noexcept                       { invert = on; }
        bool isInverted() const noexcept                        { return invert; }
        void setLowSplit (float hz) noexcept;
        float getLowSplit() const noexcept                      { return lowSplit.load(); }
        void setHighSplit (float hz) noexcept;
        float getHighSplit() const noexcept                     { return highSplit.load(); }
        void setSpare (bool on) noexcept                        { spare = on; }
        bool getSpare() const noexcept                          { return spare; }
        void setSpeakerSimulation (bool on) noexcept            { speakerSimulation = on; }
        bool isSpeakerSimulationOn() const noexcept             { return speakerSimulation; }

        /** Loads voice round (x), limited to 0 .. 6, unless it is the current preset index. */
        void loadVoice (float x);
        int getNumVoices() const noexcept                       { return numVoices; }
        float getPresetIndexValue() const noexcept              { return (float) presetIndex; }

        /** The target a band's shaping amount on one side ramps to: drive x level / 127, 0 .. 1. */
        float getAmountTarget (int band, int side) const noexcept   { return amountTargets[band * 2 + (side & 1)].load(); }

        /** The convolver of the speaker simulation. */
        FilterConvolver& getSpeaker() noexcept                  { return *speaker; }

        //==============================================================================
        void setSampleRate (float newSampleRate) override;
        void setBlockSize (int newBlockSize) override           { cmn::FilterBase::setBlockSize (newBlockSize); }

        /** Clears the crossover and output sections before the next block. */
        void reset() override;
        void process (juce::AudioBuffer<float>& buffer, int inputChannels) override;
        void processSamples (const float* inLeft, const float* inRight,
                             float* outLeft, float* outRight, int numSamples) override;
        void setParameter (int index, int value) override;
        int getParameter (int index) const override;
        void setPreset (int index) override;

    private:
        enum Section { bassLowPass = 0, middleHighPass, middleLowPass, trebleHighPass, outputHighPass, numSectionKinds };

        void setLevel (int band, float x);
        void setCurve (int band, int c) noexcept;
        void updateAmountTargets (int band);
        void applyRequests() noexcept;
        void resetSections() noexcept;
        void processPiece (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) noexcept;

        float pan = 0.5f;
        float width = 0.0f;
        int drive = 0;
        int curves[numBands] { 22, 27, 22 };
        float levels[numBands] { 0.5f, 0.5f, 0.5f };
        int volume = 64;
        bool invert = false;
        std::atomic<float> lowSplit { 500.0f }, highSplit { 2500.0f };
        float appliedLowSplit = 500.0f, appliedHighSplit = 2500.0f;
        bool spare = false;
        bool speakerSimulation = true;

        int capacity = 1;
        juce::AudioBuffer<float> bandBuffers;                    // bass, middle, treble left; then right
        cmn::WaveShaper::Amount amounts[numBands * 2];
        std::atomic<float> amountTargets[numBands * 2];
        std::atomic<bool> resetPending { false };
        cmn::FilterSection sections[2][numSectionKinds];
        std::unique_ptr<cmn::WaveShaper> shapers[numBands * 2];
        std::unique_ptr<FilterConvolver> speaker;
        juce::AudioBuffer<float> speakerBuffer;

        JUCE_DECLARE_NON_COPYABLE (FilterAmpHead)
    };
}
