#pragma once

#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/PlgHostInstance.h"
#include "score/model/TrackServices.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace pvl::test
{
    /** Parses XML text; fails the test when it does not parse. */
    inline std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text)
    {
        auto xml = juce::parseXML (text);
        EXPECT_NE (xml, nullptr) << text;
        return xml;
    }

    /** The XML text of an element without declaration, for comparisons. */
    inline juce::String toText (const juce::XmlElement& element)
    {
        return element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    /** A song of the given number of 4/4 bars at 120, placed from tick 960. */
    inline std::shared_ptr<Song> makeSong (SongFactory& factory, int numBars)
    {
        auto song = factory.createSong();
        juce::int64 start = 960;

        for (int i = 0; i < numBars; ++i)
        {
            auto header = factory.createMeasureHeader();
            header->setNumber (i + 1);
            header->setStart (start);
            start += header->getLength();
            song->appendMeasureHeader (header);
        }

        return song;
    }

    /** Writes the bar index and the score tracks of a song as a "Score" element. */
    inline std::unique_ptr<juce::XmlElement> writeScore (const Song& song)
    {
        auto score = std::make_unique<juce::XmlElement> ("Score");
        auto* barIndex = score->createNewChildElement ("BarIndex");
        const MeasureHeader* previous = nullptr;

        for (auto& header : song.getMeasureHeaders())
        {
            header->writeXml (*barIndex->createNewChildElement ("Bar"), previous);
            previous = header.get();
        }

        auto* tracks = score->createNewChildElement ("Tracks");

        for (auto& track : song.getScoreTracks())
            track->writeXml (nullptr, *tracks->createNewChildElement (track->getXmlTag()));

        return score;
    }

    /** Reads a "Score" element written by writeScore into a new song. */
    inline std::shared_ptr<Song> readScore (SongFactory& factory, const juce::XmlElement& score)
    {
        auto song = factory.createSong();
        juce::int64 start = 960;
        const MeasureHeader* previous = nullptr;
        int number = 1;

        if (auto* barIndex = score.getChildByName ("BarIndex"))
        {
            for (auto* bar : barIndex->getChildWithTagNameIterator ("Bar"))
            {
                auto header = factory.createMeasureHeader();
                header->readXml (factory, *bar, number++, start, previous);
                start += header->getLength();
                song->appendMeasureHeader (header);
                previous = header.get();
            }
        }

        if (auto* tracks = score.getChildByName ("Tracks"))
        {
            int position = 1;

            for (auto* element : tracks->getChildWithTagNameIterator ("Track"))
            {
                auto track = factory.createScoreTrack();
                track->readXml (song.get(), factory, nullptr, *element, position++);
                song->insertTrack (track, -1);
            }
        }

        return song;
    }

    /** Registers settings, a Vorn plug-in instance, a plug-in host and a master output with the
        tracks for the lifetime of the object, and unregisters them afterwards. */
    struct ScopedTrackServices : TrackServices::MasterOutput
    {
        ScopedTrackServices()
        {
            TrackServices::setSettings (&settings);
            TrackServices::setVornPluginInstance (&vorn);
            TrackServices::setPluginHostInstance (&host);
            TrackServices::setMasterOutput (this);
        }

        ~ScopedTrackServices() override
        {
            TrackServices::setSettings (nullptr);
            TrackServices::setVornPluginInstance (nullptr);
            TrackServices::setPluginHostInstance (nullptr);
            TrackServices::setMasterOutput (nullptr);
        }

        void setMasterGainTarget (float linearGain) override    { masterGain = linearGain; ++masterGainCalls; }
        std::shared_ptr<cmn::LevelWatcher> getMasterLevelWatcher() const override { return {}; }

        vorn::VornDeviceManager& getProcessor()                 { return vorn.getDeviceManager(); }

        juce::PropertySet settings;
        VornPluginInstance vorn;
        PlgHostInstance host;
        float masterGain = -1.0f;
        int masterGainCalls = 0;
    };

    /** Sets bar marks on the headers of a song: open repeats, closing repeat counts and ending masks. */
    inline void setRepeat (Song& song, int number, bool open, int close = 0, int endings = 0)
    {
        auto header = song.getMeasureHeader (number - 1);
        header->setOpenRepeat (open);
        header->setCloseRepeat (close);
        header->setAlternateEndings (endings);
    }

    /** Finishes a zip builder into memory and opens the result; the block keeps the bytes. */
    inline std::unique_ptr<juce::ZipFile> openZip (juce::ZipFile::Builder& builder, juce::MemoryBlock& storage)
    {
        storage.reset();
        {
            juce::MemoryOutputStream out (storage, false);
            EXPECT_TRUE (builder.writeToStream (out, nullptr));
        }

        return std::make_unique<juce::ZipFile> (new juce::MemoryInputStream (storage, false), true);
    }
}
