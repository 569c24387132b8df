#include "playback/synth/soundfont/SoundFontSample.h"

#include "app/AiffLoopTags.h"
#include "playback/synth/soundfont/SoundFont.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <mutex>

namespace pvl
{
    namespace
    {
        /** The audio formats sample data may be coded in (the built-in bank uses FLAC): the
            basic formats the application's manager holds. Made per decoding, which runs off the
            rendering thread, so that no format object outlives the leak checks at exit. */
        struct SampleFormats : juce::AudioFormatManager
        {
            SampleFormats() { registerBasicFormats(); }
        };
    }

    SoundFontSample::SoundFontSample (SoundFont& owner, const juce::String& sampleName) : font (owner)
    {
        name = sampleName;
    }

    SoundFontSample::~SoundFontSample()
    {
        delete[] data.exchange (nullptr);
    }

    void SoundFontSample::notify (int reason) noexcept
    {
        if (reason == 2 && useCount.load() == 0)
            font.requestService();
    }

    bool SoundFontSample::loadData()
    {
        if (data.load() != nullptr)
            return true;
        if (end < 1 || end > maxPoints)
            return false;

        std::unique_ptr<int16_t[]> points (new (std::nothrow) int16_t[(size_t) end + 1]);
        if (points == nullptr)
            return false;
        points[(size_t) end] = 0;
        if (! font.readSampleData (*this, points.get()))
            return false;

        if (font.getKind() == SoundFont::kindSf2 && usable && ! noiseFloorValid)
        {
            int largest = 0, smallest = 0;
            for (int i = std::max (0, loopStart); i < std::min (loopEnd, end + 1); ++i)
            {
                largest = std::max<int> (largest, points[(size_t) i]);
                smallest = std::min<int> (smallest, points[(size_t) i]);
            }
            int peak = std::max (largest, -smallest);
            if (peak == 0)
                peak = 1;
            noiseFloorAmp = 0.00003 / (peak / 32768.0);
            noiseFloorValid = true;
        }
        data.store (points.release(), std::memory_order_release);
        return true;
    }

    bool SoundFontSample::unloadData()
    {
        if (useCount.load() > 0 || voiceCount.load() > 0)
            return data.load() == nullptr;
        int16_t* points = data.exchange (nullptr);
        if (points == nullptr)
            return true;
        if (useCount.load() > 0 || voiceCount.load() > 0)
        {
            data.store (points);   // a voice or an acquisition came in meanwhile
            return false;
        }
        delete[] points;
        return true;
    }

    bool SoundFontSample::decodeData (juce::InputStream& source, int16_t* dest, int byteCount, int end)
    {
        if (byteCount < 0 || end < 0)
            return false;
        juce::MemoryBlock bytes;
        if (byteCount > 0 && source.readIntoMemoryBlock (bytes, byteCount) != (size_t) byteCount)
            return false;

        SampleFormats formats;
        if (auto reader = cmn::AiffLoopTags::createReader (formats, bytes.getData(), bytes.getSize()))
        {
            if (reader->lengthInSamples < end || reader->numChannels < 1)
                return false;
            juce::AudioBuffer<float> buffer (1, std::max (1, std::min (end, 65536)));
            for (int done = 0; done < end;)
            {
                const int n = std::min (end - done, buffer.getNumSamples());
                if (! reader->read (&buffer, 0, n, done, true, false))
                    return false;
                const float* in = buffer.getReadPointer (0);
                for (int i = 0; i < n; ++i)
                {
                    const float v = std::nearbyint (in[i] * 32768.0f);
                    dest[done + i] = (int16_t) std::clamp (v, -32768.0f, 32767.0f);
                }
                done += n;
            }
            return true;
        }

        juce::MemoryInputStream packed (bytes, false);
        juce::GZIPDecompressorInputStream inflater (&packed, false, juce::GZIPDecompressorInputStream::zlibFormat);
        const int wanted = end * 2;
        juce::HeapBlock<uint8_t> raw ((size_t) wanted);
        if (inflater.read (raw.get(), wanted) != wanted)
            return false;
        for (int i = 0; i < end; ++i)
            dest[i] = (int16_t) (raw[(size_t) 2 * i] | (raw[(size_t) 2 * i + 1] << 8));
        return true;
    }
}
