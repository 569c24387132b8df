#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace cmn
{
    /** The Apple Loops tag chunk ("cate") of an AIFF file, which JUCE's AIFF reader walks past its
        end when its texts are cut short. Audio is decoded from a copy without it: the tags are
        never used here.
    */
    struct AiffLoopTags
    {
        /** When the bytes are an AIFF or AIFF-C file holding "cate" chunks, fills `stripped` with
            the file without them (the FORM size set to match) and answers true; otherwise false and
            the bytes are fine as they are. */
        static bool strip (const void* data, size_t size, juce::MemoryBlock& stripped);

        /** A reader of outside audio bytes (which must outlive it unless the tags were stripped,
            when the reader owns its copy), or null when no format reads them. */
        static std::unique_ptr<juce::AudioFormatReader> createReader (juce::AudioFormatManager& formats,
                                                                      const void* data, size_t size);
    };
}
