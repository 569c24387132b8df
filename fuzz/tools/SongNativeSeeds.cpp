// Writes the seed corpus of the native song reader: blank songs of every template instrument
// written by our own writer, one of them with notes, and the older layout that keeps the
// document in "score.xml".
//   song_native_seeds <output folder>

#include "score/doc/FileFormatManager.h"
#include "score/doc/SongDocFactory.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/TabsStream.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Duration.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include <iostream>

namespace
{
    juce::MemoryBlock writeSong (pvl::FileFormatManager& formats, const std::shared_ptr<pvl::SongManager>& manager,
                                 const std::shared_ptr<pvl::Song>& song)
    {
        auto out = std::make_shared<juce::MemoryOutputStream>();
        pvl::SongWriterHandle handle;
        handle.songManager = manager;
        handle.song = song;
        handle.stream = out;
        handle.format = pvl::TabsStream::getNativeFormat();
        formats.write (handle);
        return out->getMemoryBlock();
    }

    /** The same archive with its document renamed "score.xml", as older files keep it. */
    juce::MemoryBlock toLegacyLayout (const juce::MemoryBlock& archiveData)
    {
        juce::MemoryInputStream in (archiveData, false);
        juce::ZipFile zip (in);
        juce::ZipFile::Builder builder;

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);
            std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i));
            juce::MemoryBlock data;
            stream->readIntoMemoryBlock (data);
            const auto name = entry->filename == pvl::TabsStream::songEntryName ? juce::String (pvl::TabsStream::legacySongEntryName)
                                                                                 : entry->filename;
            builder.addEntry (new juce::MemoryInputStream (data, true), 1, name, entry->fileTime);
        }

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    /** Fills the first track of the song with a few bars of quarter notes, so that the seed
        reaches the beat, voice and note elements of the document. */
    void addNotes (pvl::SongFactory& factory, pvl::SongManager& manager, pvl::Song& song)
    {
        constexpr int numBars = 4;

        while (song.countMeasureHeaders() < numBars)
            manager.appendMeasure (&song);

        auto& track = dynamic_cast<pvl::ScoreTrack&> (*song.getScoreTracks().front());

        for (auto& measure : track.getMeasures())
        {
            for (int b = 0; b < 4; ++b)
            {
                auto beat = factory.createBeat();
                beat->setDuration (pvl::Duration (4));
                beat->getVoice()->setEmpty (false);
                auto note = factory.createNote();
                note->setString (1 + b);
                note->setFret (b * 2);
                beat->getVoice()->addNote (note);
                measure->addBeat (beat);
            }
        }
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: song_native_seeds <output folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    folder.createDirectory();

    auto factory = std::make_shared<pvl::SongFactory>();
    auto manager = std::make_shared<pvl::SongManager> (factory);
    pvl::FileFormatManager formats;

    for (const int instrument : { 26, 28, 34, 30, 31, 1, 3, 0 })
    {
        auto song = factory->createSong();
        pvl::SongDocFactory::initNewSong (*manager, *song, instrument);
        song->setName ("Seed " + juce::String (instrument));

        const auto data = writeSong (formats, manager, song);
        folder.getChildFile ("blank" + juce::String (instrument) + ".song").replaceWithData (data.getData(), data.getSize());

        if (instrument == 26)
        {
            const auto legacy = toLegacyLayout (data);
            folder.getChildFile ("legacy.song").replaceWithData (legacy.getData(), legacy.getSize());

            addNotes (*factory, *manager, *song);
            const auto withNotes = writeSong (formats, manager, song);
            folder.getChildFile ("notes.song").replaceWithData (withNotes.getData(), withNotes.getSize());
        }
    }

    return 0;
}
