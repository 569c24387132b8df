#pragma once

#include "score/doc/FileFormat.h"

namespace pvl
{
    /** The Standard MIDI file format shared by the MIDI reader and writer. */
    class MidiIOStream
    {
    public:
        virtual ~MidiIOStream() = default;

        static FileFormat getMidiFormat()       { return FileFormat ("MIDI", "mid", false); }
    };
}
