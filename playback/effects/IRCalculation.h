#pragma once

#include "playback/effects/FloatBuffer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <optional>

namespace pvl
{
    class FilterConvolver;

    /** The background thread "IRCalculation" that prepares the impulses of every route of one
        FilterConvolver: decode, resample to the filter's rate, equalise lengths, find the
        normalisation gain, build one convolver per route and install it while the route is
        faded out. Starts at construction; the destructor stops it and waits.

        Outside files are read only when they are regular files of at most maxFileBytes, and a
        decoded impulse is at most maxSeconds long; anything else gives no impulse.
    */
    class IRCalculation : public juce::Thread
    {
    public:
        static constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;
        static constexpr double maxSeconds = 20.0;
        static constexpr double maxSampleRate = 768000.0;
        static constexpr int readBlock = 8192;

        explicit IRCalculation (FilterConvolver& owner);
        ~IRCalculation() override;

        void run() override;

        /** A decoded impulse channel and its rate. */
        struct Impulse
        {
            FloatBuffer::Ptr buffer;
            double sampleRate = 0.0;
        };

        /** Decodes one channel of an audio file in memory; nothing on failure, on an exit request
            of the given thread, or beyond the caps. */
        static std::optional<Impulse> loadImpulseData (const void* bytes, size_t size, int channel, juce::Thread* thread = nullptr);

        /** Reads a regular file of 1 byte to maxFileBytes whole and decodes it. */
        static std::optional<Impulse> loadImpulseFile (const juce::File& file, int channel, juce::Thread* thread = nullptr);

        /** Resamples to the target rate; the same buffer when the rates agree within 1e-7 Hz. */
        static FloatBuffer::Ptr resampleImpulse (FloatBuffer::Ptr impulse, double fromRate, double toRate, juce::Thread* thread = nullptr);

        /** Pads every impulse with zeros to the longest length. */
        static void equaliseLengths (std::vector<FloatBuffer::Ptr>& impulses);

        /** The gain in dB that brings the loudest impulse to unit energy, at most 0, at least -100. */
        static float computeNormalisationGain (const std::vector<FloatBuffer::Ptr>& impulses);

        /** Whether some audio format reads these bytes or this file. */
        static bool canOpen (const juce::MemoryBlock& bytes);
        static bool canOpen (const juce::File& file);

        /** The formats impulses are read with. */
        static juce::AudioFormatManager& getFormats();

    private:
        FilterConvolver& owner;

        JUCE_DECLARE_NON_COPYABLE (IRCalculation)
    };
}
