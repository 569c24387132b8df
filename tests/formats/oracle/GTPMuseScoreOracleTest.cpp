// Outside check of the Guitar Pro writers: MuseScore 3 (Debian's mscore3) converts each written
// file to its own score format, and what it finds (tracks, measures, time signatures and, per
// measure, each note's pitch, onset and written duration, grace notes aside) must be what our
// reader finds in the same file.

#include "formats/GTPSongFixture.h"
#include "formats/GTPTestSupport.h"
#include "support/TestHelpers.h"
#include "MuseScoreConverter.h"

namespace pvl::test
{
    namespace
    {
        struct Found
        {
            int tracks = 0;
            juce::StringArray measures;     // per track and measure: "n/d | onset:pitch:duration ..."
        };

        juce::String durationText (int value, bool dotted, int enters, int times)
        {
            juce::String s (value);

            if (dotted)
                s << ".";

            if (enters != times)
                s << " " << enters << ":" << times;

            return s;
        }

        /** What our reader finds. */
        Found describeSong (const Song& song)
        {
            Found found;
            found.tracks = song.countScoreTracks();

            for (auto& t : song.getScoreTracks())
            {
                auto& track = dynamic_cast<ScoreTrack&> (*t);

                for (auto& measure : track.getMeasures())
                {
                    const auto& header = *measure->getHeader();
                    juce::StringArray notes;

                    for (auto& beat : measure->getBeats())
                    {
                        const auto& d = beat->getDuration();

                        for (auto& note : beat->getVoice()->getNotes())
                        {
                            const auto tuning = track.getStrings()[(size_t) note->getString() - 1]->getTuning();
                            notes.add (juce::String (beat->getStart() - header.getStart()) + ":" + juce::String (tuning + note->getFret()) + ":"
                                       + durationText (d.getValue(), d.isDotted(), d.getDivisionType().getEnters(), d.getDivisionType().getTimes()));
                        }
                    }

                    notes.sort (false);
                    found.measures.add (juce::String (header.getNumerator()) + "/" + juce::String (header.getDenominatorValue()) + " | "
                                        + notes.joinIntoString (" "));
                }
            }

            return found;
        }

        int noteValueOf (const juce::String& type)
        {
            const char* names[] = { "whole", "half", "quarter", "eighth", "16th", "32nd", "64th" };

            for (int i = 0; i < 7; ++i)
                if (type == names[i])
                    return 1 << i;

            return 0;
        }

        bool isGrace (const juce::XmlElement& chord)
        {
            for (auto* child : chord.getChildIterator())
            {
                const auto tag = child->getTagName();

                if (tag == "acciaccatura" || tag == "appoggiatura" || tag.startsWith ("grace"))
                    return true;
            }

            return false;
        }

        /** What MuseScore finds in its converted score. */
        Found describeScore (const juce::XmlElement& root)
        {
            Found found;
            auto* score = root.getChildByName ("Score");

            if (score == nullptr)
                return found;

            for (auto* part : score->getChildWithTagNameIterator ("Part"))
                found.tracks += part != nullptr ? 1 : 0;

            for (auto* staff : score->getChildWithTagNameIterator ("Staff"))
            {
                int numerator = 4, denominator = 4;

                for (auto* measure : staff->getChildWithTagNameIterator ("Measure"))
                {
                    juce::StringArray notes;

                    for (auto* voice : measure->getChildWithTagNameIterator ("voice"))
                    {
                        juce::int64 onset = 0;
                        int actual = 1, normal = 1;

                        for (auto* e : voice->getChildIterator())
                        {
                            const auto tag = e->getTagName();

                            if (tag == "TimeSig")
                            {
                                numerator = e->getChildElementAllSubText ("sigN", "4").getIntValue();
                                denominator = e->getChildElementAllSubText ("sigD", "4").getIntValue();
                            }
                            else if (tag == "Tuplet")
                            {
                                actual = e->getChildElementAllSubText ("actualNotes", "1").getIntValue();
                                normal = e->getChildElementAllSubText ("normalNotes", "1").getIntValue();
                            }
                            else if (tag == "endTuplet")
                            {
                                actual = normal = 1;
                            }
                            else if (tag == "location")
                            {
                                const auto fraction = e->getChildElementAllSubText ("fractions", {});

                                if (fraction.isNotEmpty())
                                    onset += 3840 * fraction.upToFirstOccurrenceOf ("/", false, false).getLargeIntValue()
                                             / juce::jmax<juce::int64> (1, fraction.fromFirstOccurrenceOf ("/", false, false).getLargeIntValue());
                            }
                            else if ((tag == "Chord" || tag == "Rest") && ! isGrace (*e))
                            {
                                const auto type = e->getChildElementAllSubText ("durationType", {});
                                const bool dotted = e->getChildElementAllSubText ("dots", "0").getIntValue() > 0;
                                juce::int64 ticks = 0;

                                if (type == "measure")
                                {
                                    const auto d = e->getChildElementAllSubText ("duration", "4/4");
                                    ticks = 3840 * d.upToFirstOccurrenceOf ("/", false, false).getLargeIntValue()
                                            / juce::jmax<juce::int64> (1, d.fromFirstOccurrenceOf ("/", false, false).getLargeIntValue());
                                }
                                else
                                {
                                    const auto value = noteValueOf (type);
                                    ticks = value > 0 ? 3840 / value : 0;
                                    ticks += dotted ? ticks / 2 : 0;
                                    ticks = ticks * normal / juce::jmax (1, actual);

                                    // An artificial harmonic ("A.H.") gets its sounding pitch as a
                                    // second note of the chord, without a text of its own.
                                    bool harmonicChord = false;

                                    for (auto* note : e->getChildWithTagNameIterator ("Note"))
                                        if (note->getChildByName ("Text") != nullptr
                                            && note->getChildByName ("Text")->getChildElementAllSubText ("text", {}).endsWith ("H."))
                                            harmonicChord = true;

                                    if (tag == "Chord")
                                        for (auto* note : e->getChildWithTagNameIterator ("Note"))
                                            if (! harmonicChord || note->getChildByName ("Text") != nullptr)
                                                notes.add (juce::String (onset) + ":" + note->getChildElementAllSubText ("pitch", "?") + ":"
                                                       + durationText (value, dotted, actual, normal));
                                }

                                onset += ticks;
                            }
                        }
                    }

                    notes.sort (false);
                    found.measures.add (juce::String (numerator) + "/" + juce::String (denominator) + " | " + notes.joinIntoString (" "));
                }
            }

            return found;
        }
    }

    TEST (GTPMuseScoreOracle, MuseScoreFindsWhatOurReaderFinds)
    {
        if (! MuseScoreConverter::isInstalled())
            GTEST_SKIP() << "mscore3 is not installed (scripts/deps.sh installs it)";

        GpFixture fx;
        const auto folder = makeTempFolder ("oracle");

        // MuseScore 3.2 places the notes of Guitar Pro 3 tuplets one note late; the Guitar Pro 3
        // file it checks has the same song in straight rhythms (our own round trip covers the
        // Guitar Pro 3 tuplets).
        struct Variant { const char* name; bool twelveTracks; bool straight; int version; };
        const Variant variants[] = { { "rich", false, false, 5 }, { "rich", false, false, 4 }, { "straight", false, true, 3 },
                                     { "twelve", true, false, 5 } };

        for (const auto& v : variants)
        {
            GpSongFixture builder (*fx.factory);
            builder.straightRhythms = v.straight;
            auto song = builder.build (v.twelveTracks);
            const auto bytes = fx.write (v.version, *song);
            const auto input = folder.getChildFile (juce::String (v.name) + ".gp" + juce::String (v.version));
            const auto output = input.withFileExtension ("mscx");
            ASSERT_TRUE (input.replaceWithData (bytes.getData(), bytes.getSize()));

            ASSERT_TRUE (MuseScoreConverter::convert (input, output)) << input.getFileName();

            auto xml = juce::XmlDocument::parse (output);
            ASSERT_NE (xml, nullptr);

            const auto ours = describeSong (*fx.read (v.version, bytes));
            const auto theirs = describeScore (*xml);
            SCOPED_TRACE (input.getFileName());
            EXPECT_EQ (theirs.tracks, ours.tracks);
            ASSERT_EQ (theirs.measures.size(), ours.measures.size());

            for (int i = 0; i < ours.measures.size(); ++i)
                EXPECT_EQ (theirs.measures[i], ours.measures[i]) << "track " << i / song->countMeasureHeaders() + 1
                                                                 << ", measure " << i % song->countMeasureHeaders() + 1;
        }
    }
}
