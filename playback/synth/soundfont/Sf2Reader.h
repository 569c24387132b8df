#pragma once

#include "playback/synth/soundfont/Sf2File.h"

namespace pvl
{
    /** Reads the RIFF form "sfbk" of a SoundFont 2 file into an Sf2File.

        The structure is checked strictly: any fault fails the whole read and nothing partial is
        kept. Generators that a zone may not carry, generators out of place and surplus global
        zones are dropped; broken sample loops are repaired; samples whose positions lie outside
        the sample data are disabled (all positions 0). Every size is checked against its parent
        chunk and the bytes left in the stream before anything is allocated for it.
    */
    class Sf2Reader
    {
    public:
        /** Opens and reads a file; none when it cannot be opened or read. */
        static std::unique_ptr<Sf2File> readSoundFont2 (const juce::File& file);

        /** Reads from the stream (positioned at the RIFF header) into the file record, which
            takes the stream on success or failure. */
        static bool parseSoundFont2 (int64_t fileSize, Sf2File& file, std::unique_ptr<juce::InputStream> stream);

        /** The 1-based place of a four-character code in the chunk-id table, 0 when absent. */
        static int chunkId (const char* fourBytes) noexcept;
    };
}
