#pragma once

#include "playback/graph/InternalPluginBase.h"
#include "playback/graph/PluginGraph.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl::test
{
    /** A small processor for graph tests: audio with ins == outs channels, scaled by a gain,
        optionally delayed inside (a plain delay, latency reported or not), optionally making
        MIDI (one note per 37 samples of its own clock, plus whatever comes in) or turning the
        MIDI it receives into clicks on channel 0. */
    class TestProcessor : public juce::AudioPluginInstance
    {
    public:
        struct Setup
        {
            int channels = 2;
            float gain = 1.0f;
            int delay = 0;
            bool reportsLatency = false;
            bool makesMidi = false;
            bool takesMidi = false;
            float dc = 0.0f;      // added to every sample of every channel
            juce::String name = "Test";
        };

        explicit TestProcessor (const Setup& s) : setup (s)
        {
            setPlayConfigDetails (s.channels, s.channels, 44100.0, 512);

            if (s.reportsLatency)
                setLatencySamples (s.delay);
        }

        const juce::String getName() const override                     { return setup.name; }
        void prepareToPlay (double, int) override
        {
            ++prepareCount;
            ring.assign ((size_t) juce::jmax (1, setup.channels) * (size_t) (setup.delay + 1), 0.0f);
            position = 0;
        }
        void releaseResources() override                                {}
        void reset() override                                           { ++resetCount; }

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            const auto n = buffer.getNumSamples();

            if (setup.takesMidi)
            {
                midiSeen += midi.getNumEvents();

                for (const auto m : midi)
                    if (setup.channels > 0 && m.samplePosition < n)
                        buffer.addSample (0, m.samplePosition, (float) m.getMessage().getNoteNumber() / 128.0f);

                if (! setup.makesMidi)
                    midi.clear();
            }

            for (int c = 0; c < setup.channels; ++c)
            {
                auto* d = buffer.getWritePointer (c);

                for (int i = 0; i < n; ++i)
                {
                    float v = d[i] * setup.gain + setup.dc;

                    if (setup.delay > 0)
                    {
                        auto& slot = ring[(size_t) c * (size_t) (setup.delay + 1) + (size_t) ((position + i) % (setup.delay + 1))];
                        const auto out = ring[(size_t) c * (size_t) (setup.delay + 1) + (size_t) ((position + i + 1) % (setup.delay + 1))];
                        slot = v;
                        v = out;
                    }

                    d[i] = v;
                }
            }

            if (setup.makesMidi)
                for (int i = 0; i < n; ++i)
                    if ((clock + i) % 37 == 0)
                        midi.addEvent (juce::MidiMessage::noteOn (1 + (int) ((clock + i) % 16), (int) ((clock + i) % 128), (juce::uint8) 100), i);

            clock += n;
            position = (position + n) % juce::jmax (1, setup.delay + 1);
        }
        using juce::AudioPluginInstance::processBlock;

        double getTailLengthSeconds() const override                    { return 0.0; }
        bool acceptsMidi() const override                               { return setup.takesMidi; }
        bool producesMidi() const override                              { return setup.makesMidi; }
        juce::AudioProcessorEditor* createEditor() override             { return nullptr; }
        bool hasEditor() const override                                 { return false; }
        int getNumPrograms() override                                   { return 0; }
        int getCurrentProgram() override                                { return 0; }
        void setCurrentProgram (int) override                           {}
        const juce::String getProgramName (int) override                { return {}; }
        void changeProgramName (int, const juce::String&) override      {}
        void getStateInformation (juce::MemoryBlock&) override          {}
        void setStateInformation (const void*, int) override            {}
        void fillInPluginDescription (juce::PluginDescription& d) const override { d.name = setup.name; }

        const Setup setup;
        int prepareCount = 0, resetCount = 0, midiSeen = 0;

    private:
        std::vector<float> ring;
        int position = 0;
        juce::int64 clock = 0;
    };

    /** A plain graph (the graph class itself names no identifier). */
    class TestGraph : public PluginGraph
    {
    public:
        explicit TestGraph (juce::String id = "TEST-GRAPH") : identifierText (std::move (id)) {}
        juce::String getIdentifier() const override                     { return identifierText; }
        const juce::String identifierText;
    };

    /** A MIDI output node (the kind the base supports without a class of its own). */
    class TestMidiOutput final : public InternalPluginBase
    {
    public:
        TestMidiOutput() : InternalPluginBase (midiOutputNode) {}
        juce::String getIdentifier() const override                     { return "TEST-MIDI-OUT"; }
    };

    /** An internal plug-in with a few parameters, for state tests. */
    class TestInternalPlugin : public InternalPluginBase
    {
    public:
        explicit TestInternalPlugin (juce::String id = "TEST-INTERNAL");

        juce::String getIdentifier() const override                     { return identifierText; }
        const juce::String identifierText;
        bool canBeBypassed() const override                             { return true; }
        void bypassChanged (bool) override                              { ++bypassChanges; }
        void saveExtraState (juce::XmlElement& e) override              { e.setAttribute ("extra", extra); }
        void loadExtraState (const juce::XmlElement& e) override        { ++extraLoads; extra = e.getIntAttribute ("extra", extra); }

        int bypassChanges = 0, extraLoads = 0, extra = 7;
    };
}
