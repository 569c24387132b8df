#pragma once

#include "playback/synth/SynthPluginBase.h"

#include <atomic>
#include <memory>

namespace pvl
{
    class SFSynthChannel;

    /** A synthesizer plug-in that plays one SoundFont file through its own SFSynthChannel, with
        gain and the file's banks and programs (positions in the font's lists).

        Loading a file makes a new channel and publishes it to the rendering thread atomically; the
        old one is freed on the message thread once no block renders it any more.
    */
    class SFSynthPlugin : public SynthPluginBase
    {
    public:
        static constexpr const char* notLoadedText = "Soundfont not loaded";
        static constexpr const char* loadErrorText = "Unable to load the sound font file: _FPN_";

        SFSynthPlugin();
        ~SFSynthPlugin() override;

        /** Loads the file into a new synthesizer; false (with the error text set and the previous
            font kept) when it cannot be loaded. */
        bool loadSoundFont (const juce::File& file);
        /** Whether a path may be opened as a SoundFont: the built-in bank or a regular file. */
        static bool isLoadablePath (const juce::File& file);

        /** 0..10; nothing without a font. */
        void setGain (float gain);
        /** The synthesizer's gain, 0 without a font. */
        float getGain() const;

        virtual juce::String getSoundFontFile()                     { return soundFontFile; }
        virtual void soundFontChanged()                             { sendChangeMessage(); }

        /** Why nothing is loaded; empty when a font is loaded. */
        const juce::String& getErrorText() const noexcept           { return errorText; }
        void setErrorText (const juce::String& text)                { errorText = text; }

        /** The channel the plug-in holds (message thread). */
        std::shared_ptr<SFSynthChannel> getChannel() const          { return channel; }

        //==============================================================================
        const juce::String getName() const override                 { return "SF2SynthPlugin"; }
        void resetState() override;
        void prepareToPlay (double sampleRate, int blockSize) override;
        void reset() override;
        void renderSynth (int numSamples, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        int getNumPrograms() override;
        int getCurrentProgram() override;
        void setCurrentProgram (int newProgram) override;
        const juce::String getProgramName (int index) override;
        int getMidiChannel() override;
        void setMidiChannel (int channel) override;
        int getNumBanks() override;
        juce::String getBankName (int index) override;
        int getBank() override;
        void setBank (int newBank) override;
        void saveExtraState (juce::XmlElement& state) override;
        void loadExtraState (const juce::XmlElement& state) override;

    protected:
        juce::String soundFontFile;
        std::shared_ptr<SFSynthChannel> channel;
        juce::String errorText { notLoadedText };

    private:
        void publish (std::shared_ptr<SFSynthChannel> newChannel);

        std::atomic<SFSynthChannel*> liveChannel { nullptr };
        std::atomic<int> activeRenders { 0 };
        std::atomic<uint32_t> renderGeneration { 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SFSynthPlugin)
    };
}
