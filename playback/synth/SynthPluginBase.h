#pragma once

#include "playback/graph/InternalPluginBase.h"

namespace pvl
{
    /** The base of the program's synthesizer plug-ins: MIDI in, stereo audio out, an editor size,
        a MIDI channel, a bank and a program, and a state format of its own: one element named
        after the plug-in ("Internal_Midi_Synth_settings") whose attributes saveExtraState fills.

        A keyboard state sees every rendered block's notes, and notes queued on it (an on-screen
        keyboard) join the block. Changes are announced with change messages.
    */
    class SynthPluginBase : public InternalPluginBase,
                            public juce::ChangeBroadcaster
    {
    public:
        SynthPluginBase();
        ~SynthPluginBase() override;

        //==============================================================================
        virtual void resetState();
        virtual int getMidiChannel();
        virtual void setMidiChannel (int channel);
        virtual void renderSynth (int numSamples, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
        virtual int getNumBanks()                                   { return 0; }
        virtual juce::String getBankName (int)                      { return {}; }
        virtual int getBank()                                       { return bank; }
        virtual void setBank (int newBank);

        /** The tag of the saved state element: the name with "_" for spaces and "_settings". */
        juce::String getStateTag() const;

        juce::MidiKeyboardState& getKeyboardState() noexcept        { return keyboardState; }
        int getUiWidth() const noexcept                             { return uiWidth; }
        int getUiHeight() const noexcept                            { return uiHeight; }

        //==============================================================================
        const juce::String getName() const override                 { return "SynthPlugin"; }
        void prepareToPlay (double sampleRate, int blockSize) override;
        void releaseResources() override;
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using InternalPluginBase::processBlock;
        double getTailLengthSeconds() const override                { return 0.0; }
        bool acceptsMidi() const override                           { return true; }
        bool producesMidi() const override                          { return false; }
        void reset() override                                       {}
        juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
        bool hasEditor() const override                             { return false; }
        int getNumPrograms() override                               { return 0; }
        const juce::String getProgramName (int) override            { return {}; }
        int getCurrentProgram() override                            { return program; }
        void setCurrentProgram (int newProgram) override;
        void changeProgramName (int, const juce::String&) override  {}
        void getStateInformation (juce::MemoryBlock& dest) override;
        void setStateInformation (const void* data, int sizeInBytes) override;
        void fillInPluginDescription (juce::PluginDescription& description) const override;

        bool isInputNode() const override                           { return false; }
        bool isOutputNode() const override                          { return false; }
        void attachedToGraph() override;
        void detachedFromGraph() override                           {}
        void saveExtraState (juce::XmlElement& state) override;
        void loadExtraState (const juce::XmlElement& state) override;

    protected:
        juce::MidiKeyboardState keyboardState;
        int uiWidth = 400, uiHeight = 200;
        int midiChannel = -1;
        int bank = -1;
        int program = -1;
        bool stereo = true;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SynthPluginBase)
    };
}
