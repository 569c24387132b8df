#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl
{
    /** Keeps the place of a hosted plug-in that a saved topology names but that may not be
        created here (it is not in the user's scanned list, or its format is not available):
        it has the plug-in's name and channel counts, so the node's connections stay, renders
        silence, and writes the saved "node" element back exactly as it was read.
    */
    class PlaceholderPlugin final : public juce::AudioPluginInstance
    {
    public:
        PlaceholderPlugin (const juce::PluginDescription& description, const juce::XmlElement& savedNode);

        /** The "node" element as it was read. */
        const juce::XmlElement& getSavedNode() const noexcept           { return savedNode; }

        //==============================================================================
        const juce::String getName() const override                     { return description.name; }
        void prepareToPlay (double, int) override                       {}
        void releaseResources() override                                {}
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using juce::AudioPluginInstance::processBlock;
        double getTailLengthSeconds() const override                    { return 0.0; }
        bool acceptsMidi() const override                               { return true; }
        bool producesMidi() const override                              { return true; }
        juce::AudioProcessorEditor* createEditor() override             { return nullptr; }
        bool hasEditor() const override                                 { return false; }
        int getNumPrograms() override                                   { return 0; }
        int getCurrentProgram() override                                { return 0; }
        void setCurrentProgram (int) override                           {}
        const juce::String getProgramName (int) override                { return {}; }
        void changeProgramName (int, const juce::String&) override      {}
        void getStateInformation (juce::MemoryBlock& dest) override     { dest.reset(); }
        void setStateInformation (const void*, int) override            {}
        void fillInPluginDescription (juce::PluginDescription& d) const override { d = description; }

    private:
        const juce::PluginDescription description;
        const juce::XmlElement savedNode;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaceholderPlugin)
    };
}
