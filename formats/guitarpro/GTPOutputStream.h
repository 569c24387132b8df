#pragma once

#include "formats/guitarpro/GTPFileFormat.h"
#include "playback/midi/GMChannelRoute.h"
#include "score/doc/OutputStreamBase.h"

namespace pvl
{
    class GMChannelRouter;
    class Song;
    class ScoreTrack;
    class MeasureHeader;
    class Measure;
    class Beat;
    class Voice;
    class Note;
    class NoteEffect;
    class EffectPointsBase;
    class EffectGrace;
    class Chord;

    /** The base of the Guitar Pro 3, 4 and 5 writers: the format descriptor, the channel
        router of each write and the blocks of the three layouts.

        A write routes the tracks' channels, then builds the whole file in memory and hands it
        to the output stream only when it is complete, so a refused song (more than 31 tracks,
        8191 measures, 127 beats in a voice or 31 points in a curve, which no reader takes)
        leaves the stream untouched. Texts are cut at the byte size of their field on a
        character boundary; Guitar Pro 3 files carry Latin-1 ("?" for other characters), the
        others UTF-8. Every failure after the routing ends in GTPFormatException "Unable to
        write document". The song is only read, apart from its channel list, which the write
        fills and empties. One writer serves one save at a time.
    */
    class GTPOutputStream : public GTPFileFormat,
                            public OutputStreamBase
    {
    public:
        GTPOutputStream();
        ~GTPOutputStream() override;

        //==============================================================================
        void attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> stream) override;

        /** Does nothing: only the version writers write. */
        void write (const std::shared_ptr<Song>& song) override;
        void finish() override;
        FileFormat getFileFormat() const override;
        bool isEnabled() const override;

        //==============================================================================
        /** Replaces the router by one built from the song's channel descriptions (which this
            fills in the song's channel list). */
        void createChannelRouter (Song& song);

        /** The route of the track in the current router; channels (15, 15) and id -1 when the
            router has none for it. */
        GMChannelRoute getChannelRoute (const ScoreTrack& track) const;

        const std::shared_ptr<GMChannelRouter>& getChannelRouter() const noexcept   { return router; }

        /** The message of every failed write. */
        static constexpr const char* writeFailedText = "Unable to write document";

        /** Sized strings and notice lines hold at most this many bytes. */
        static constexpr int maxSizedStringBytes = 255;

    protected:
        /** The layout a version writer writes. */
        enum Layout
        {
            gp3 = 3,
            gp4 = 4,
            gp5 = 5
        };

        /** Writes the whole song in the layout. */
        void writeSong (Song& song, Layout layout);

        //==============================================================================
        // Field writers into the file being built.
        void writeByte (int value);
        void writeInt (int value);
        void writeBytes (const void* data, size_t numBytes);
        void writeFill (int byteValue, int count);
        void writeColour (juce::uint32 argb);
        void writePaddedString (const juce::String& text, int fieldSize);
        void writeSizedString (const juce::String& text);
        void writeLongString (const juce::String& text);

        /** The text's bytes in the file's encoding, cut at maxBytes (when not negative) without
            splitting a character. */
        juce::MemoryBlock encodeText (const juce::String& text, int maxBytes) const;

    private:
        void checkLimits (const Song& song);
        void writeInformation (const Song& song);
        void writeLyrics (const Song& song);
        void writePageSetup();
        void writeChannelTable (const Song& song);
        void writeMeasureHeaders (const Song& song);
        void writeTracks (const Song& song);
        void writeMeasures (const Song& song);
        void writeFiller (const MeasureHeader& header, bool tempoChange);
        void writeBeat (const Beat& beat, const Voice& voice, const MeasureHeader& header, bool tempoChange);
        void writeBeatEffects (const Beat& beat, const NoteEffect& summary, bool silent);
        void writeStroke (const Beat& beat);
        void writeMixTable (int tempo);
        void writeChord (const Chord& chord);
        void writeNote (const Note& note, const Voice& voice);
        void writeNoteEffects (const NoteEffect& effect);
        void writeGrace (const EffectGrace& grace);
        void writeCurve (const EffectPointsBase& curve, int type);

        int getKeyAt (const Song& song, size_t headerIndex) const;
        bool hasNoteEffects (const NoteEffect& effect) const;

        std::shared_ptr<juce::OutputStream> output;
        std::shared_ptr<GMChannelRouter> router;
        std::unique_ptr<juce::MemoryOutputStream> file;
        Layout layout = gp5;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GTPOutputStream)
    };
}
