#pragma once

#include "formats/guitarpro/GP3InputStream.h"
#include "formats/guitarpro/GP3OutputStream.h"
#include "formats/guitarpro/GP4InputStream.h"
#include "formats/guitarpro/GP4OutputStream.h"
#include "formats/guitarpro/GP5InputStream.h"
#include "formats/guitarpro/GP5OutputStream.h"
#include "score/doc/FileFormatException.h"
#include "score/doc/GTPFormatException.h"
#include "score/doc/SongReadHandle.h"
#include "score/doc/SongWriterHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/ChannelInfo.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/Lyric.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

#include "GTPByteBuilder.h"

#include <functional>
#include <gtest/gtest.h>

namespace pvl::test
{
    //==============================================================================
    /** A song manager and the readers and writers, outside any registry. */
    struct GpFixture
    {
        std::shared_ptr<SongFactory> factory = std::make_shared<SongFactory>();
        std::shared_ptr<SongManager> manager = std::make_shared<SongManager> (factory);

        static std::unique_ptr<GTPInputStream> makeReader (int version)
        {
            if (version == 3) return std::make_unique<GP3InputStream>();
            if (version == 4) return std::make_unique<GP4InputStream>();
            return std::make_unique<GP5InputStream>();
        }

        static std::unique_ptr<GTPOutputStream> makeWriter (int version)
        {
            if (version == 3) return std::make_unique<GP3OutputStream>();
            if (version == 4) return std::make_unique<GP4OutputStream>();
            return std::make_unique<GP5OutputStream>();
        }

        /** Reads the bytes with the reader of the version; throws what the reader throws, and
            GTPFormatException "Unsupported Version" when the probe refuses them. */
        std::shared_ptr<Song> read (int version, const juce::MemoryBlock& bytes)
        {
            auto reader = makeReader (version);
            return read (*reader, bytes);
        }

        std::shared_ptr<Song> read (GTPInputStream& reader, const juce::MemoryBlock& bytes)
        {
            SongReadHandle handle;
            handle.songManager = manager;
            auto stream = std::make_shared<juce::MemoryInputStream> (bytes, false);
            reader.attach (handle, "test", stream);
            struct Finish { GTPInputStream& r; ~Finish() { r.finish(); } } finish { reader };

            if (! reader.canRead())
                throw GTPFormatException ("Unsupported Version");

            return reader.read();
        }

        juce::MemoryBlock write (int version, Song& song)
        {
            auto writer = makeWriter (version);
            SongWriterHandle handle;
            handle.songManager = manager;
            auto stream = std::make_shared<juce::MemoryOutputStream>();
            writer->attach (handle, stream);
            struct Finish { GTPOutputStream& w; ~Finish() { w.finish(); } } finish { *writer };
            writer->write (std::shared_ptr<Song> (&song, [] (Song*) {}));
            return stream->getMemoryBlock();
        }

        /** The message of the exception the reading throws; empty when it succeeds. */
        juce::String readFailure (int version, const juce::MemoryBlock& bytes)
        {
            try
            {
                read (version, bytes);
                return {};
            }
            catch (const FileFormatException& e)
            {
                return e.getMessage();
            }
        }
    };

    inline ScoreTrack& trackOf (const Song& song, int index)
    {
        return *dynamic_cast<ScoreTrack*> (song.getScoreTracks()[(size_t) index].get());
    }

    inline Beat& beatOf (const Song& song, int track, int measure, int beat)
    {
        return *trackOf (song, track).getMeasure (measure)->getBeats()[(size_t) beat];
    }
}
