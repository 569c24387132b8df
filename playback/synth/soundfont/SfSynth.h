#pragma once

#include "playback/synth/soundfont/SfChannel.h"
#include "playback/synth/soundfont/SfVoice.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace pvl
{
    class ISoundFont;
    class ISoundFontManager;
    class ISoundFontPreset;
    class SoundFontSample;
    struct SfRenderEventQueue;

    /** Construction parameters of SfSynth. */
    struct SfSynthSettings
    {
        uint8_t reverbActive = 0;
        uint8_t chorusActive = 0;
        uint8_t loaderFlag = 0;
        int32_t polyphony = 256;
        int32_t channelCount = 16;
        float gain = 4.0f;
        int32_t stereoOutputs = 2;
        int32_t outputGroups = 1;
        int32_t effectSends = 2;
        float sampleRate = 44100.0f;
        int32_t renderThreads = 1;
        int32_t shortestNoteMs = 10;
        uint8_t queued = 0;
        float stealWeightPercussion = 4000.0f;
        float stealWeightSustained = -1000.0f;
        float stealWeightReleased = -2000.0f;
        float stealWeightAge = 1000.0f;
        float stealWeightVolume = 500.0f;
        int32_t bankSelectStyle = 0;
    };

    /** What getChannelInfo reports of a channel. */
    struct SfChannelInfo
    {
        bool assigned = false;
        int32_t fontId = 0;
        int32_t bank = 0;
        int32_t program = 0;
        juce::String name;
    };

    /** The program's polyphonic SoundFont 2.01 synthesizer: a fixed pool of voices, a row of
        MIDI channels, the loaded fonts and one voice mixer, rendering stereo float audio in
        blocks of 64 samples.

        It has no lock: all calls on one synthesizer come from one thread at a time (the plug-in
        that owns it serialises them). Everything the render path uses is allocated by create(),
        so writeFloat() and the MIDI operations allocate nothing and take no lock; a program
        change made on the rendering thread (inside a RenderThreadScope of SoundFontManager)
        hands the loading of its samples to the loader thread. Results are 0 for success and −1
        for failure; nothing is logged.
    */
    struct SfSynth
    {
        struct FontRef
        {
            ISoundFont* font = nullptr;
            int32_t refCount = 0;
        };

        static constexpr int tuningPoolSize = 32;

        int32_t apiDepth = 0;
        SfSynthSettings settings;
        int32_t polyphony = 256, channelCount = 16, stereoOutputs = 2, outputGroups = 1, effectSends = 2;
        double sampleRate = 44100.0;
        float gain = 4.0f;
        int32_t shortestNoteTicks = 441;
        int32_t bankSelectStyle = 0;
        float priorityWeights[5] = {};
        bool reverbActive = false, chorusActive = false;
        uint32_t noteId = 0;
        uint32_t storeId = 0;
        uint32_t ticks = 0;
        std::vector<ISoundFontManager*> loaders;
        std::vector<FontRef> fonts;   // newest first
        int32_t fontIdCounter = 0;
        std::vector<SfChannel*> channels;
        std::vector<SfVoice*> voices;
        int32_t activeVoices = 0;
        std::vector<SfTuning*> tunings;   // 128 × 128 by tuning bank and program
        SfTuning tuningPool[tuningPoolSize];
        SfRenderEventQueue* queue = nullptr;
        int32_t bufPos = 64, bufEnd = 0;
        float reverbParams[4] = { 0.2f, 0.0f, 0.5f, 0.9f };

        //==============================================================================
        static SfSynth* create (const SfSynthSettings& settings) noexcept;
        static void destroy (SfSynth* synth) noexcept;

        void enterApi() noexcept;
        void exitApi() noexcept;
        void addLoader (ISoundFontManager* loader);
        int loadSoundFont (const juce::String& path);
        ISoundFontPreset* findPreset (int bank, int program) noexcept;
        void releaseFont (ISoundFont* font) noexcept;
        ISoundFont* fontOfPreset (ISoundFontPreset* preset) noexcept;
        int getChannelInfo (int channel, SfChannelInfo& info);
        void setGain (float g) noexcept;
        float getGain() const noexcept  { return gain; }
        void setSampleRate (float rate) noexcept;
        SfVoice* allocVoice (SoundFontSample* sample, int channel, int key, int velocity) noexcept;
        void startVoice (SfVoice* voice) noexcept;
        void killExclusiveClass (SfVoice* voice) noexcept;
        int writeFloat (int n, float* left, float* right) noexcept;
        int renderBlocks (int blocks) noexcept;

        //==============================================================================
        int noteOn (int channel, int key, int velocity) noexcept;
        int noteOff (int channel, int key) noexcept;
        int controlChange (int channel, int controller, int value) noexcept;
        int programChange (int channel, int program, int bank) noexcept;
        int pitchBend (int channel, int value) noexcept;
        int allNotesOff (int channel) noexcept;
        int allSoundsOff (int channel) noexcept;
        int setGenerator (int channel, int generator, float value) noexcept;
        int activateTuning (int channel, int bank, int program) noexcept;
        /** Gives a channel a preset its caller already acquired (from a font this synthesizer
            holds), with the program stored in the channel; none clears the channel's preset.
            The acquisition passes to the channel; on failure it is given back. */
        int selectPreset (int channel, ISoundFontPreset* acquiredPreset, int program) noexcept;

    private:
        SfVoice* stealVoice() noexcept;
        void dataEntry (SfChannel& c, int data) noexcept;
        void drainFinished() noexcept;
        int noteOffLocked (int channel, int key) noexcept;
        int allNotesOffLocked (int channel) noexcept;
        int allSoundsOffLocked (int channel) noexcept;
        SfTuning* takePooledTuning (int bank, int program) noexcept;
    };
}
