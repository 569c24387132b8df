// Writes the seed corpus of the native song reader: blank songs of every template instrument
// written by our own writer, one of them with notes, and the older layout that keeps the
// document in "score.xml".
//   song_native_seeds <output folder>

#include "score/doc/FileFormatManager.h"
#include "score/doc/SongDocFactory.h"
#include "score/doc/SongWriterHandle.h"
#include "score/doc/TabsStream.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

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
        }
    }

    return 0;
}
