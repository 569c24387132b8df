#pragma once

#include "score/doc/InputStreamBase.h"
#include "score/doc/MidiIOStream.h"

#include <juce_core/juce_core.h>

namespace pvl
{
    /** Imports a Standard MIDI file (format 0 or 1, metrical time) as a new song. */
    class MidiInputStream : public InputStreamBase,
                            public MidiIOStream
    {
    public:
        MidiInputStream();
        ~MidiInputStream() override;

        void attach (SongReadHandle& handle, const juce::String& path, std::shared_ptr<juce::InputStream> stream) override;
        void finish() override;

        /** True when the stream holds "MThd" at its position (the position is restored). */
        bool canRead() override;

        /** Throws FileFormatException "Unable to read MIDI file" or "Unable to parse MIDI file". */
        std::shared_ptr<Song> read() override;

        FileFormat getFileFormat() const override           { return getMidiFormat(); }

    private:
        std::shared_ptr<juce::InputStream> input;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiInputStream)
    };
}
