#pragma once

#include "playback/graph/GraphTestProcessors.h"

#include <vector>

namespace pvl::test
{
    /** A note-on as a synthesizer received it: the device sample it landed on and its key. */
    struct HeardNote
    {
        juce::int64 sample;
        int note;
    };

    /** A synthesizer that notes the device sample of every note-on it is given (its own clock
        counts the samples it rendered, so it must render every device block) and sounds nothing. */
    class NoteOnRecorder : public TestProcessor
    {
    public:
        explicit NoteOnRecorder (std::vector<HeardNote>& out) : TestProcessor (makeSetup()), heard (out) {}

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            for (const auto m : midi)
                if (const auto message = m.getMessage(); message.isNoteOn())
                    heard.push_back ({ clock + m.samplePosition, message.getNoteNumber() });

            buffer.clear();
            clock += buffer.getNumSamples();
        }
        using TestProcessor::processBlock;

    private:
        static Setup makeSetup()
        {
            Setup s;
            s.takesMidi = true;
            return s;
        }

        std::vector<HeardNote>& heard;
        juce::int64 clock = 0;
    };
}
