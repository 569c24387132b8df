#pragma once

// Small audio files written in memory by JUCE's own writers, for the impulse tests.

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace pvl::test::effects
{
    /** An audio file of the given channels; float WAV for 32 bits, FLAC when asked. */
    inline juce::MemoryBlock writeAudio (const std::vector<std::vector<float>>& channels, double rate, bool flac = false, int bits = 32)
    {
        juce::MemoryBlock block;
        std::unique_ptr<juce::AudioFormat> format;

        if (flac)
            format = std::make_unique<juce::FlacAudioFormat>();
        else
            format = std::make_unique<juce::WavAudioFormat>();

        {
            auto* stream = new juce::MemoryOutputStream (block, false);
            std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (stream, rate, (unsigned int) channels.size(), bits, {}, 0));

            if (writer == nullptr)
            {
                delete stream;
                return {};
            }

            std::vector<const float*> pointers;

            for (auto& c : channels)
                pointers.push_back (c.data());

            juce::AudioBuffer<float> buffer (const_cast<float* const*> (pointers.data()), (int) channels.size(), (int) channels[0].size());
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        }

        return block;
    }
}
