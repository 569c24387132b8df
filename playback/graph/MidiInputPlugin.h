#pragma once

#include "playback/graph/InternalPluginBase.h"

namespace pvl
{
    /** The graph's MIDI input node: it delivers the MIDI that enters the graph, joined by the
        notes played on the on-screen keyboard of its editor (on the keyboard's channel). */
    class MidiInputPlugin final : public InternalPluginBase
    {
    public:
        /** The identifier stored in saved graphs; never changes. */
        static constexpr const char* identifier = "F724363D-ECEC-4C8A-A8E7-496D562A440A";

        MidiInputPlugin();

        /** The notes shown on the editor's keyboard, and the queue of notes played on it. */
        juce::MidiKeyboardState keyboardState;

        /** The on-screen keyboard's channel, 1..16. */
        int getMidiChannel() const noexcept                             { return midiChannel.load(); }
        void setMidiChannel (int channel) noexcept                      { midiChannel.store (juce::jlimit (1, 16, channel)); }

        juce::String getIdentifier() const override                     { return identifier; }
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
        using InternalPluginBase::processBlock;
        bool hasEditor() const override                                 { return true; }
        juce::AudioProcessorEditor* createEditor() override;
        void getStateInformation (juce::MemoryBlock&) override          {}
        void setStateInformation (const void*, int) override            {}

    private:
        std::atomic<int> midiChannel { 1 };
    };
}
