// Outside check of the Standard MIDI file writer: MuseScore 3 (Debian's mscore3) imports the
// written file (guitar, bass and drums, meter and tempo changes, a repeat with two endings, bends,
// vibrato, a harmonic and grace notes) and converts it to its own score format; per track it must
// find the notes our sequence parser plays (pitch and onset, repeats played out), and the drums on
// a percussion staff.

#include "playback/midi/MidiSequenceParser.h"
#include "playback/midi/MidiTestSong.h"
#include "score/doc/MidiExportFixture.h"
#include "score/doc/MidiOutputStream.h"
#include "support/TestHelpers.h"
#include "MuseScoreConverter.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace midi_oracle
    {
        int wholeTicks (const juce::String& fraction)
        {
            const auto n = fraction.upToFirstOccurrenceOf ("/", false, false).getLargeIntValue();
            const auto d = juce::jmax<juce::int64> (1, fraction.fromFirstOccurrenceOf ("/", false, false).getLargeIntValue());
            return (int) (3840 * n / d);
        }

        int ticksOf (const juce::XmlElement& chordOrRest, int tupletActual, int tupletNormal)
        {
            const auto type = chordOrRest.getChildElementAllSubText ("durationType", {});

            if (type == "measure")
                return wholeTicks (chordOrRest.getChildElementAllSubText ("duration", "4/4"));

            const char* names[] = { "whole", "half", "quarter", "eighth", "16th", "32nd", "64th", "128th" };
            int ticks = 0;

            for (int i = 0; i < 8; ++i)
                if (type == names[i])
                    ticks = 3840 >> i;

            auto dotted = ticks;

            for (int dots = chordOrRest.getChildElementAllSubText ("dots", "0").getIntValue(); dots > 0; --dots)
                ticks += (dotted /= 2);

            return ticks * tupletNormal / juce::jmax (1, tupletActual);
        }

        bool continuesATie (const juce::XmlElement& note)
        {
            for (auto* spanner : note.getChildWithTagNameIterator ("Spanner"))
                if (spanner->getStringAttribute ("type") == "Tie" && spanner->getChildByName ("prev") != nullptr)
                    return true;

            return false;
        }

        struct Staff
        {
            juce::String name;
            juce::StringArray onsets;   // "tick:pitch", sorted
            bool percussion = false;
        };

        /** The notes MuseScore found, part by part, at their onsets from the start of the score. */
        std::vector<Staff> describeScore (const juce::XmlElement& root)
        {
            std::vector<Staff> staves;
            auto* score = root.getChildByName ("Score");

            if (score == nullptr)
                return staves;

            // One track may come back as several parts (MuseScore splits a track by MIDI channel, and
            // our effect notes sound on the track's second channel: that part is named after the
            // instrument alone, "Steel Gtr." beside "Steel Gtr., Guitar"), or as a part over several
            // staves: their notes are gathered by the instrument's name.
            std::map<int, size_t> partOfStaff;
            std::map<juce::String, size_t> partOfName;

            for (auto* part : score->getChildWithTagNameIterator ("Part"))
            {
                const auto name = part->getChildElementAllSubText ("trackName", {});
                const auto instrument = name.upToFirstOccurrenceOf (", ", false, false);

                if (partOfName.count (instrument) == 0)
                {
                    partOfName[instrument] = staves.size();
                    staves.emplace_back();
                }

                const auto index = partOfName[instrument];

                if (name.contains (", "))
                    staves[index].name = name.fromFirstOccurrenceOf (", ", false, false);

                for (auto* staff : part->getChildWithTagNameIterator ("Staff"))
                {
                    partOfStaff[staff->getIntAttribute ("id")] = index;

                    if (auto* type = staff->getChildByName ("StaffType"))
                        staves[index].percussion = staves[index].percussion || type->getStringAttribute ("group") == "percussion";
                }
            }

            for (auto* staff : score->getChildWithTagNameIterator ("Staff"))
            {
                const auto part = partOfStaff.find (staff->getIntAttribute ("id"));

                if (part == partOfStaff.end())
                    continue;

                auto& found = staves[part->second];
                int measureStart = 0, measureLength = 3840;

                for (auto* measure : staff->getChildWithTagNameIterator ("Measure"))
                {
                    if (measure->hasAttribute ("len"))
                        measureLength = wholeTicks (measure->getStringAttribute ("len"));

                    for (auto* voice : measure->getChildWithTagNameIterator ("voice"))
                    {
                        int onset = 0, actual = 1, normal = 1;

                        for (auto* e : voice->getChildIterator())
                        {
                            const auto tag = e->getTagName();

                            if (tag == "TimeSig" && ! measure->hasAttribute ("len"))
                                measureLength = 3840 * e->getChildElementAllSubText ("sigN", "4").getIntValue()
                                                / juce::jmax (1, e->getChildElementAllSubText ("sigD", "4").getIntValue());
                            else if (tag == "Tuplet")
                            {
                                actual = e->getChildElementAllSubText ("actualNotes", "1").getIntValue();
                                normal = e->getChildElementAllSubText ("normalNotes", "1").getIntValue();
                            }
                            else if (tag == "endTuplet")
                                actual = normal = 1;
                            else if (tag == "location")
                                onset += wholeTicks (e->getChildElementAllSubText ("fractions", "0/1"));
                            else if (tag == "Chord" || tag == "Rest")
                            {
                                if (tag == "Chord")
                                    for (auto* note : e->getChildWithTagNameIterator ("Note"))
                                        if (! continuesATie (*note))
                                            found.onsets.add (juce::String (measureStart + onset) + ":"
                                                              + note->getChildElementAllSubText ("pitch", "?"));

                                onset += ticksOf (*e, actual, normal);
                            }
                        }
                    }

                    measureStart += measureLength;
                }

            }

            for (auto& part : staves)
                part.onsets.sort (true);

            return staves;
        }
    }

    using namespace midi_oracle;

    TEST (MidiMuseScoreOracle, MuseScoreImportsThePlayedNotesOfEveryTrack)
    {
        if (! MuseScoreConverter::isInstalled())
            GTEST_SKIP() << "mscore3 is not installed (scripts/deps.sh installs it)";

        ExportFixture fixture;
        const auto folder = makeTempFolder ("midi-oracle");
        const auto input = folder.getChildFile ("song.mid");
        const auto output = folder.getChildFile ("song.mscx");
        {
            juce::FileOutputStream out (input);
            ASSERT_TRUE (MidiOutputStream::writeSong (fixture.song, out));
        }

        ASSERT_TRUE (MuseScoreConverter::convert (input, output));

        auto xml = juce::XmlDocument::parse (output);
        ASSERT_NE (xml, nullptr);
        const auto staves = midi_oracle::describeScore (*xml);
        ASSERT_EQ (staves.size(), 3u);

        RecordingHandler played;
        MidiSequenceParser (fixture.song, {}, 11, {}).parse (played);
        int index = 0;

        for (auto& track : fixture.song->getScoreTracks())
        {
            juce::StringArray ours;

            for (auto& note : played.notes (track->getChannelId()))
                ours.add (juce::String (note.tick) + ":" + juce::String (note.key));

            ours.sort (true);
            ASSERT_GE (ours.size(), 10) << track->getName();
            const auto& theirs = staves[(size_t) index];
            EXPECT_EQ (theirs.name, track->getName());
            EXPECT_EQ (theirs.onsets.joinIntoString (" "), ours.joinIntoString (" ")) << track->getName();
            EXPECT_EQ (theirs.percussion, track->getBank() == 128) << track->getName();
            ++index;
        }
    }
}
