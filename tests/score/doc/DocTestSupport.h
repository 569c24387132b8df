#pragma once

#include "app/ExceptionBase.h"
#include "score/doc/FileFormatManager.h"
#include "score/doc/SongReadHandle.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Duration.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Velocities.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <memory>
#include <utility>
#include <vector>

namespace pvl::test
{
    /** One entry of a hand-built archive: its name and its bytes. */
    using ArchiveEntry = std::pair<juce::String, juce::MemoryBlock>;

    inline juce::MemoryBlock bytesOf (const juce::String& text, bool zeroTerminated = true)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8() + (zeroTerminated ? 1 : 0));
    }

    /** Puts headers and beats where a song file puts them when it is read back: headers one
        after the other from tick 960, beats one after the other in their measure, velocities
        on the dynamics steps the file stores. */
    inline void makeCanonical (Song& song)
    {
        juce::int64 start = 960;

        for (auto& header : song.getMeasureHeaders())
        {
            header->setStart (start);
            start += header->getLength();
        }

        for (auto& track : song.getScoreTracks())
        {
            for (auto& measure : dynamic_cast<ScoreTrack&> (*track).getMeasures())
            {
                auto position = measure->getHeader()->getStart();

                for (auto& beat : measure->getBeats())
                {
                    beat->setStart (position);
                    position += beat->getDuration().getTicks();
                    beat->getVoice()->setVelocity (Velocities::snapToDynamic (beat->getVoice()->getVelocity()));
                }
            }
        }
    }

    /** A zip archive of the entries, in order, deflated at level 1. */
    inline juce::MemoryBlock buildArchive (const std::vector<ArchiveEntry>& entries)
    {
        juce::ZipFile::Builder builder;

        for (const auto& [name, data] : entries)
            builder.addEntry (new juce::MemoryInputStream (data, true), 1, name, juce::Time::getCurrentTime());

        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    /** A song document text with the given root and no content. */
    inline juce::String minimalScoreText (const juce::String& rootName = "Score")
    {
        return juce::XmlElement (rootName).toString();
    }

    /** The names of the archive's entries in directory order. */
    inline juce::StringArray listEntries (const juce::MemoryBlock& archiveData)
    {
        juce::MemoryInputStream in (archiveData, false);
        juce::ZipFile zip (in);
        juce::StringArray names;

        for (int i = 0; i < zip.getNumEntries(); ++i)
            names.add (zip.getEntry (i)->filename);

        return names;
    }

    /** The inflated bytes of one entry, or an empty block. */
    inline juce::MemoryBlock readArchiveEntry (const juce::MemoryBlock& archiveData, const juce::String& name)
    {
        juce::MemoryInputStream in (archiveData, false);
        juce::ZipFile zip (in);
        juce::MemoryBlock data;

        if (auto* entry = zip.getEntry (name))
            if (std::unique_ptr<juce::InputStream> stream { zip.createStreamForEntry (*entry) })
                stream->readIntoMemoryBlock (data);

        return data;
    }

    /** The outcome of reading bytes through the registry: the song and format, or the error. */
    struct ReadOutcome
    {
        std::shared_ptr<Song> song;
        FileFormat format;
        juce::String error;
    };

    /** Reads a stream through the registry as a document does. */
    inline ReadOutcome readThroughRegistry (FileFormatManager& registry, const std::shared_ptr<SongManager>& manager,
                                            std::shared_ptr<juce::InputStream> stream, const juce::String& path = {})
    {
        SongReadHandle handle;
        handle.songManager = manager;
        handle.stream = std::move (stream);
        handle.filePath = path;

        ReadOutcome outcome;

        try
        {
            registry.read (handle);
            outcome.song = handle.song;
            outcome.format = handle.format;
        }
        catch (const ExceptionBase& e)
        {
            outcome.error = e.getMessage();
        }

        return outcome;
    }
}
