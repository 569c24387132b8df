#pragma once

#include "score/doc/MidiIOStream.h"
#include "score/doc/OutputStreamBase.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace pvl
{
    /** Exports a song as a Standard MIDI file: format 1, 960 ticks per quarter note, one track
        per score track. The song sequence parser walks the song in played order (repeats and
        endings resolved, note effects played out), so the file sounds as the song plays.

        Melodic tracks get a pair of channels (notes and bent notes), skipping the drum channel;
        drum tracks play on channel 10. The song's tracks are never renumbered: the writer's
        handler maps each track to its position instead, so a player running at the same time
        keeps its channels.
    */
    class MidiOutputStream : public OutputStreamBase,
                             public MidiIOStream
    {
    public:
        MidiOutputStream();
        ~MidiOutputStream() override;

        void attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> stream) override;

        /** Throws FileFormatException "Unable to write MIDI file" when anything fails. */
        void write (const std::shared_ptr<Song>& song) override;
        void finish() override;
        FileFormat getFileFormat() const override           { return getMidiFormat(); }

        /** Writes a song's file into a stream; false when writing fails. */
        static bool writeSong (const std::shared_ptr<Song>& song, juce::OutputStream& out, int transpose = 0);

        class MidiSequenceHandlerImpl;

    private:
        std::shared_ptr<juce::OutputStream> output;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiOutputStream)
    };
}
