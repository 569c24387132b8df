// Outside check of the Guitar Pro 6 import: alphaTab (the npm package that scripts/deps.sh puts
// under tools/alphatab) reads the .gpx files our tests' builders write, and what it finds (tracks
// and tunings, time signatures and, per measure, each note's onset, pitch, string and fret and
// written duration; a drum bar by its note count) must be what our reader finds in the same file.

#include "formats/GPXSongDocument.h"
#include "support/TestHelpers.h"

#include "score/doc/FileFormatManager.h"
#include "formats/guitarpro/GuitarProFormats.h"

namespace pvl::test
{
    namespace
    {
        const juce::File alphaTabFolder (PVL_ALPHATAB_FOLDER);

        bool hasAlphaTab()
        {
            if (! alphaTabFolder.getChildFile ("node_modules/@coderline/alphatab/package.json").existsAsFile())
                return false;

            juce::ChildProcess node;
            return node.start ("node --version") && node.waitForProcessToFinish (10000) && node.getExitCode() == 0;
        }

        juce::String durationText (int value, int dots, int enters, int times)
        {
            juce::String s (value);
            s << juce::String::repeatedString (".", dots);

            if (enters != times)
                s << "(" << enters << ":" << times << ")";

            return s;
        }

        /** One description line per track, then one per track and measure, as the script prints them. */
        juce::StringArray describeSong (const Song& song)
        {
            juce::StringArray lines, bars;
            int trackIndex = 0;

            for (auto& t : song.getScoreTracks())
            {
                auto& track = dynamic_cast<ScoreTrack&> (*t);
                const bool drums = track.getBank() == 128;
                juce::StringArray tuning;

                for (auto& s : track.getStrings())
                    tuning.insert (0, juce::String (s->getTuning()));

                lines.add ("track " + track.getName() + " | " + (drums ? juce::String ("drums") : tuning.joinIntoString (" ")));
                int measureIndex = 0;

                for (auto& measure : track.getMeasures())
                {
                    const auto& header = *measure->getHeader();
                    juce::StringArray notes;
                    int count = 0;

                    for (auto& beat : measure->getBeats())
                    {
                        const auto& d = beat->getVoice()->getDuration();

                        for (auto& note : beat->getVoice()->getNotes())
                        {
                            ++count;
                            const auto tuningOfString = track.getStrings()[(size_t) note->getString() - 1]->getTuning();
                            notes.add (juce::String (beat->getStart() - header.getStart()) + ":" + juce::String (tuningOfString + note->getFret())
                                       + ":" + juce::String (note->getString()) + "/" + juce::String (note->getFret()) + ":"
                                       + durationText (d.getValue(), d.isDoubleDotted() ? 2 : (d.isDotted() ? 1 : 0),
                                                       d.getDivisionType().getEnters(), d.getDivisionType().getTimes()));
                        }
                    }

                    notes.sort (false);
                    bars.add ("bar " + juce::String (trackIndex) + " " + juce::String (measureIndex++) + " "
                              + juce::String (header.getNumerator()) + "/" + juce::String (header.getDenominatorValue()) + " | "
                              + (drums ? juce::String (count) : notes.joinIntoString (" ")));
                }

                ++trackIndex;
            }

            lines.addArray (bars);
            return lines;
        }

        /** Eight bars of changing metres filled with every rhythm the reader knows (plain, dotted,
            double-dotted, triplets and quintuplets), chords, rests and a second voice in step
            with the first; a guitar and a five-string bass by string and fret, as the format's
            writers keep stringed notes, and drums. The first bar is a pick-up. */
        juce::String rhythmsDocument()
        {
            GpifWriter w;
            w.track (0, "Lead", "40 45 50 55 59 64", 27, 0, 1);
            w.track (1, "Five", "23 28 33 38 43", 34, 2, 3);
            w.track (2, "Kit", {}, 0, 9, 9);

            struct Value { const char* name; const char* extra; int ticks; };
            const Value values[] = { { "Quarter", "", 960 }, { "Eighth", "", 480 }, { "16th", "", 240 },
                                     { "Eighth", "<PrimaryTuplet num=\"3\" den=\"2\"/>", 320 },
                                     { "16th", "<PrimaryTuplet num=\"5\" den=\"4\"/>", 192 },
                                     { "Quarter", "<AugmentationDot count=\"1\"/>", 1440 },
                                     { "Eighth", "<AugmentationDot count=\"1\"/>", 720 },
                                     { "Quarter", "<AugmentationDot count=\"2\"/>", 1680 },
                                     { "32nd", "", 120 }, { "Half", "", 1920 } };

            for (int i = 0; i < (int) std::size (values); ++i)
                w.rhythm (i, values[i].name, values[i].extra);

            // Kick, snare, hi-hat closed and open, crash, ride, low and mid tom.
            const std::pair<int, int> kit[] = { { 0, 0 }, { 1, 0 }, { 10, 0 }, { 10, 2 }, { 12, 0 }, { 15, 0 }, { 6, 0 }, { 7, 0 } };

            // Groups of rhythms that fill a quarter or more together.
            const std::vector<std::vector<int>> groups = { { 0 }, { 1, 1 }, { 3, 3, 3 }, { 2, 2, 2, 2 }, { 4, 4, 4, 4, 4 },
                                                           { 5, 1 }, { 6, 2 }, { 7, 8 }, { 9 }, { 2, 6 } };
            const char* metres[] = { "4/4", "3/4", "6/8", "5/4", "7/8", "2/2", "4/4", "12/8" };
            int nextBar = 0, nextVoice = 0, nextBeat = 0, nextNote = 0;
            juce::Random rng (7);

            for (int m = 0; m < (int) std::size (metres); ++m)
            {
                const auto metre = juce::String (metres[m]);
                const int length = metre.getIntValue() * 3840 / metre.fromFirstOccurrenceOf ("/", false, false).getIntValue();
                juce::StringArray barIds;

                for (int t = 0; t < 3; ++t)
                {
                    // The rhythm of the bar: whole groups while they fit, then eighths; a pick-up
                    // first bar holds half of its length.
                    std::vector<int> rhythm;
                    int filled = 0;
                    const int target = m == 0 ? length / 2 : length;

                    while (filled < target)
                    {
                        const auto& group = groups[(size_t) rng.nextInt ((int) groups.size())];
                        int groupTicks = 0;

                        for (int r : group)
                            groupTicks += values[r].ticks;

                        const auto& chosen = filled + groupTicks <= target ? group : std::vector<int> { 1 };

                        for (int r : chosen)
                        {
                            rhythm.push_back (r);
                            filled += values[r].ticks;
                        }
                    }

                    const bool twoVoices = t == 0 && m % 3 == 1;
                    juce::StringArray voiceIds;

                    for (int v = 0; v < (twoVoices ? 2 : 1); ++v)
                    {
                        juce::StringArray beatIds;

                        for (int r : rhythm)
                        {
                            juce::StringArray noteIds;
                            const int numNotes = rng.nextInt (5) == 0 ? 0 : 1 + (v == 0 && rng.nextInt (3) == 0 ? 1 : 0);

                            for (int n = 0; n < numNotes; ++n)
                            {
                                noteIds.add (juce::String (nextNote));

                                if (t == 2)
                                {
                                    const auto& [element, variation] = kit[(size_t) rng.nextInt ((int) std::size (kit))];
                                    w.note (nextNote++, GpifWriter::property ("Element", "Element", juce::String (element))
                                                        + GpifWriter::property ("Variation", "Variation", juce::String (variation)));
                                }
                                else    // the second voice and a chord's second note on strings of their own
                                    w.note (nextNote++, gpxFret (v * 2 + n + (t == 0 ? rng.nextInt (4) : rng.nextInt (2)), rng.nextInt (13)));
                            }

                            beatIds.add (juce::String (nextBeat));
                            w.beat (nextBeat++, r, noteIds.joinIntoString (" "));
                        }

                        voiceIds.add (juce::String (nextVoice));
                        w.voice (nextVoice++, beatIds.joinIntoString (" "));
                    }

                    while (voiceIds.size() < 4)
                        voiceIds.add ("-1");

                    barIds.add (juce::String (nextBar));
                    w.bar (nextBar++, voiceIds.joinIntoString (" "));
                }

                w.masterBar (barIds.joinIntoString (" "), metre);
            }

            return w.text();
        }

        /** alphaTab places notes written by MIDI number or by tone and octave on a stringed track
            on no string and describes them by onset and duration only ("?" for the rest): our
            line with as many of its notes hidden the same way, each one of the same onset and
            duration that alphaTab does not describe in full. */
        juce::String withPlacesHiddenAsIn (const juce::String& ours, const juce::String& theirs)
        {
            const auto head = ours.upToFirstOccurrenceOf (" | ", true, false);
            juce::StringArray ourNotes, theirNotes;
            ourNotes.addTokens (ours.fromFirstOccurrenceOf (" | ", false, false), " ", {});
            theirNotes.addTokens (theirs.fromFirstOccurrenceOf (" | ", false, false), " ", {});

            const auto onsetOf = [] (const juce::String& note) { return note.upToFirstOccurrenceOf (":", false, false); };
            const auto durationOf = [] (const juce::String& note)        // after onset, pitch and place
            {
                return note.fromFirstOccurrenceOf (":", false, false).fromFirstOccurrenceOf (":", false, false)
                           .fromFirstOccurrenceOf (":", false, false);
            };

            for (const auto& hidden : theirNotes)
            {
                if (! hidden.contains (":?:?:"))
                    continue;

                for (auto& note : ourNotes)
                    if (! note.contains ("?") && ! theirNotes.contains (note)
                         && onsetOf (note) == onsetOf (hidden) && durationOf (note) == durationOf (hidden))
                    {
                        note = onsetOf (note) + ":?:?:" + durationOf (note);
                        break;
                    }
            }

            ourNotes.sort (false);
            return head + ourNotes.joinIntoString (" ");
        }

        juce::StringArray describeWithAlphaTab (const juce::File& gpx, juce::String& errors)
        {
            juce::ChildProcess node;
            const auto script = alphaTabFolder.getChildFile ("describe-gpx.mjs");

            if (! node.start (juce::StringArray { "node", script.getFullPathName(), gpx.getFullPathName() }))
            {
                errors = "node did not start";
                return {};
            }

            const auto output = node.readAllProcessOutput();

            if (! node.waitForProcessToFinish (60000) || node.getExitCode() != 0 || output.isEmpty())
            {
                errors = "exit code " + juce::String (node.getExitCode()) + ": " + output;
                return {};
            }

            juce::StringArray lines;
            lines.addLines (output.trimEnd());
            return lines;
        }
    }

    TEST (GPXAlphaTabOracle, AlphaTabFindsWhatOurReaderFinds)
    {
        if (! hasAlphaTab())
            GTEST_SKIP() << "node or alphaTab is not installed (scripts/deps.sh installs them)";

        GpFixture fx;
        FileFormatManager registry;
        GuitarProFormats::registerFormats (registry);
        const auto folder = makeTempFolder ("alphatab");

        struct Form { const char* name; juce::MemoryBlock bytes; };
        const Form forms[] = { { "plain.gpx", bcfsOf (gpxSongDocument()) }, { "packed.gpx", bcfzOf (gpxSongDocument()) },
                               { "rhythms.gpx", bcfzOf (rhythmsDocument()) } };

        for (const auto& form : forms)
        {
            SCOPED_TRACE (form.name);
            const auto file = folder.getChildFile (form.name);
            ASSERT_TRUE (file.replaceWithData (form.bytes.getData(), form.bytes.getSize()));

            SongReadHandle in;
            in.songManager = fx.manager;
            in.stream = std::make_shared<juce::MemoryInputStream> (form.bytes, false);
            registry.read (in);
            ASSERT_NE (in.song, nullptr);

            juce::String errors;
            const auto theirs = describeWithAlphaTab (file, errors);
            ASSERT_FALSE (theirs.isEmpty()) << errors;
            const auto ours = describeSong (*in.song);

            ASSERT_EQ (theirs.size(), ours.size()) << theirs.joinIntoString ("\n");

            for (int i = 0; i < ours.size(); ++i)
                EXPECT_EQ (theirs[i], withPlacesHiddenAsIn (ours[i], theirs[i]));
        }
    }
}
