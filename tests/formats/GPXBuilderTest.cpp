#include "GPXTestSupport.h"

namespace pvl::test
{
    namespace
    {
        using W = GpifWriter;

        /** One guitar track in standard tuning and one 4/4 bar per beat list given. */
        std::shared_ptr<Song> oneTrackSong (GpFixture& fx, const std::function<void (W&)> body, int bars = 1)
        {
            W w;
            w.track (1, "Guitar", "40 45 50 55 59 64", 25, 0, 1);
            w.rhythm (0, "Quarter");

            for (int b = 0; b < bars; ++b)
                w.masterBar (juce::String (b), "4/4");

            body (w);
            return readGpif (fx, w.text());
        }

        juce::String gpxCurve (const EffectPointsBase* curve)
        {
            if (curve == nullptr)
                return "none";

            juce::String s;

            for (const auto& p : curve->getPoints())
                s << "(" << (int) p.position << "," << (int) p.value << ")";

            return s;
        }

        const Beat& firstBeat (const Song& song, int measure = 0)
        {
            return *trackOf (song, 0).getMeasure (measure)->getBeats().front();
        }
    }

    //==============================================================================
    TEST (GPXBuilder, TempoUnits)
    {
        const std::vector<std::tuple<int, int, int>> cases {
            { 120, 2, 120 }, { 91, 1, 45 }, { 90, 3, 135 }, { 60, 4, 120 }, { 40, 5, 120 }, { 100, 7, 100 },
            { 0, 2, 1 }, { 2000000000, 5, 999 }, { -5, 4, 1 }
        };

        for (const auto& [value, unit, tempo] : cases)
        {
            GpFixture fx;
            auto song = oneTrackSong (fx, [&, v = value, u = unit] (W& w) { w.tempo (0, v, u); w.bar (0, "-1"); });
            EXPECT_EQ (song->getMeasureHeaders()[0]->getTempoValue(), tempo) << value << " " << unit;
        }
    }

    TEST (GPXBuilder, SimileMarksStepBack)
    {
        // Bars 0..5; the marks of bars 1..5 and which master bar's content each measure shows.
        struct Case { const char* marks[6]; int source[6]; };

        const std::vector<Case> cases {
            { { "", "Simple", "Simple", "", "SecondOfDouble", "FirstOfDouble" }, { 0, 0, 0, 3, 0, 3 } },
            { { "Simple", "", "Unknown", "simple", "", "" }, { -1, 1, -1, -1, 4, 5 } },
        };

        for (const auto& c : cases)
        {
            GpFixture fx;
            auto song = oneTrackSong (fx, [&] (W& w)
            {
                for (int b = 0; b < 6; ++b)
                {
                    w.bar (b, juce::String (b), juce::String (c.marks[b]).isEmpty() ? juce::String()
                                                  : "<SimileMark>" + juce::String (c.marks[b]) + "</SimileMark>");
                    w.voice (b, juce::String (b));
                    w.beat (b, 0, juce::String (b));
                    w.note (b, W::stringFret (5, b));
                }
            }, 6);

            for (int m = 0; m < 6; ++m)
            {
                const auto& beats = trackOf (*song, 0).getMeasure (m)->getBeats();

                if (c.source[m] < 0)
                {
                    EXPECT_TRUE (beats.empty()) << m;
                }
                else
                {
                    ASSERT_EQ (beats.size(), 1u) << m;
                    EXPECT_EQ (beats[0]->getVoice()->getNotes()[0]->getFret(), c.source[m]) << m;
                }
            }
        }
    }

    TEST (GPXBuilder, PickupShiftTimeAndVoices)
    {
        GpFixture fx;
        auto song = oneTrackSong (fx, [] (W& w)
        {
            w.masterBar ("1", {});
            w.bar (0, "0 1 2 3");
            w.voice (0, "0");
            w.voice (1, "1");
            w.voice (2, "2");           // a third voice is never read
            w.voice (3, "2");
            w.beat (0, 0, "0");
            w.beat (1, 0, "1");
            w.beat (2, 0, "2");
            w.note (0, W::stringFret (5, 1));
            w.note (1, W::stringFret (4, 2));
            w.note (2, W::stringFret (3, 3));
            w.bar (1, "-1 -1 -1 -1");
        });

        const auto& beat = firstBeat (*song);
        EXPECT_EQ (beat.getStart(), 3840);
        EXPECT_EQ (beat.getDuration().getTicks(), 960);
        EXPECT_EQ (beat.getVoice()->getNumNotes(), 2);
        EXPECT_EQ (song->getMeasureHeaders()[1]->getNumerator(), 4);
        EXPECT_TRUE (trackOf (*song, 0).getMeasure (1)->getBeats().empty());
    }

    TEST (GPXBuilder, TupletsWithoutNumbersPlayStraight)
    {
        GpFixture fx;
        auto song = oneTrackSong (fx, [] (W& w)
        {
            w.rhythm (1, "Eighth", "<PrimaryTuplet/>");
            w.rhythm (2, "Eighth", "<PrimaryTuplet num=\"3\" den=\"0\"/>");
            w.bar (0, "0");
            w.voice (0, "0 1");
            w.beat (0, 1, {});
            w.beat (1, 2, {});
        });

        const auto& beats = trackOf (*song, 0).getMeasure (0)->getBeats();
        ASSERT_EQ (beats.size(), 2u);
        EXPECT_EQ (beats[0]->getDuration().getTicks(), 480);
        EXPECT_EQ (beats[1]->getDuration().getTicks(), 480);
    }

    TEST (GPXBuilder, SharedChannelsAndDefaultTunings)
    {
        GpFixture fx;
        GPXDocument doc;

        for (const auto& [primary, secondary] : std::vector<std::pair<int, int>> { { 0, 1 }, { 0, 2 }, { 9, 10 }, { 3, 4 } })
        {
            auto track = std::make_shared<GPXTrack>();
            track->primaryChannel = primary;
            track->secondaryChannel = secondary;
            doc.tracks.push_back (track);
        }

        GPXDocumentParser parser (*fx.manager, doc);
        auto song = parser.buildSong();
        ASSERT_NE (song, nullptr);

        const auto& channels = parser.getChannels();
        ASSERT_EQ (channels.size(), 3u);
        EXPECT_EQ (channels[0]->name, "#1");
        EXPECT_EQ (channels[1]->name, "#2");
        EXPECT_EQ (channels[1]->bank, 128);
        EXPECT_EQ (channels[1]->parameters[1]->getValue(), "9");
        EXPECT_EQ (channels[2]->channel, 3);

        EXPECT_EQ (trackOf (*song, 0).getStrings()[0]->getTuning(), 64);
        EXPECT_EQ (trackOf (*song, 0).getStrings()[5]->getTuning(), 40);
        EXPECT_EQ (trackOf (*song, 2).getStrings()[0]->getTuning(), 0);
    }

    //==============================================================================
    TEST (GPXBuilder, StringAndPitchRules)
    {
        struct Case { const char* what; juce::String notes[2]; int string[2]; int fret[2]; };

        const auto midi = [] (int n) { return W::property ("Midi", "Number", juce::String (n)); };
        const std::vector<Case> cases {
            { "string 0 is the last string", { W::stringFret (0, 3), {} }, { 6, 0 }, { 3, 0 } },
            { "MIDI 64 twice", { midi (64), midi (64) }, { 1, 2 }, { 0, 5 } },
            { "tone and octave", { W::property ("Tone", "Step", "4") + W::property ("Octave", "Number", "4"), {} }, { 6, 0 }, { 0, 0 } },
            { "below every string", { midi (30), {} }, { 0, 0 }, { 0, 0 } },
            { "unknown drum element", { W::property ("Element", "Element", "2"), {} }, { 0, 0 }, { 0, 0 } },
        };

        for (const auto& c : cases)
        {
            GpFixture fx;
            auto song = oneTrackSong (fx, [&] (W& w)
            {
                w.bar (0, "0");
                w.voice (0, "0");
                w.beat (0, 0, c.notes[1].isEmpty() ? "0" : "0 1");
                w.note (0, c.notes[0]);
                w.note (1, c.notes[1]);
            });

            const auto& notes = firstBeat (*song).getVoice()->getNotes();
            const auto expected = (size_t) ((c.string[0] > 0) + (c.string[1] > 0));
            ASSERT_EQ (notes.size(), expected) << c.what;

            for (size_t i = 0; i < expected; ++i)
            {
                EXPECT_EQ (notes[i]->getString(), c.string[i]) << c.what;
                EXPECT_EQ (notes[i]->getFret(), c.fret[i]) << c.what;
            }
        }
    }

    TEST (GPXBuilder, DrumTable)
    {
        const std::vector<std::tuple<int, int, int>> rows {
            { 0, 0, 36 }, { 1, 2, 37 }, { 1, 0, 38 }, { 5, 0, 41 }, { 10, 0, 42 }, { 6, 0, 43 }, { 11, 0, 44 },
            { 7, 0, 45 }, { 10, 2, 46 }, { 8, 0, 47 }, { 12, 0, 49 }, { 9, 0, 50 }, { 15, 0, 51 }, { 16, 0, 52 },
            { 15, 2, 53 }, { 14, 0, 55 }, { 3, 0, 56 }, { 13, 0, 57 }, { 15, 1, 59 }, { 10, 1, -1 }, { 2, 0, -1 }
        };

        for (const auto& [element, variation, pitch] : rows)
            EXPECT_EQ (GPXDocumentParser::drumPitch (element, variation), pitch) << element << "/" << variation;
    }

    TEST (GPXBuilder, EffectsOfNotesAndBeats)
    {
        const auto f = [] (const char* name, int v) { return W::property (name, "Float", juce::String (v)); };

        struct Case { const char* what; juce::String noteProps, noteExtra, beatExtra; std::function<juce::String (const Note&, const Voice&)> got; juce::String expected; };

        const auto bend = [] (const Note& n, const Voice&) { return gpxCurve (n.getEffect().getBend().get()); };
        const auto bar = [] (const Note& n, const Voice&) { return gpxCurve (n.getEffect().getTremoloBar().get()); };
        const auto flags = [] (const Note& n, const Voice&)
        {
            const auto& e = n.getEffect();
            return juce::String (e.isGhostNote() ? "ghost " : "") + (e.isAccentuatedNote() ? "accent " : "")
                 + (e.isHeavyAccentuatedNote() ? "heavy " : "") + (e.isStaccato() ? "staccato " : "")
                 + (e.isPalmMute() ? "palm " : "") + (e.isDeadNote() ? "dead " : "") + (e.isTapping() ? "tap " : "")
                 + (e.isHammer() ? "hammer " : "");
        };
        const auto velocity = [] (const Note&, const Voice& v) { return juce::String (v.getVelocity()); };
        const auto harmonic = [] (const Note& n, const Voice&)
        {
            const auto& h = n.getEffect().getHarmonic();
            return h == nullptr ? juce::String ("none") : juce::String (h->getType()) + ":" + juce::String (h->getData());
        };

        const auto bended = W::enabled ("Bended");
        const auto whammy = W::enabled ("WhammyBar");
        const std::vector<Case> cases {
            { "bend up", bended + f ("BendOriginValue", 0) + f ("BendDestinationValue", 100), {}, {}, bend, "(0,0)(12,4)" },
            { "bend and release", bended + f ("BendOriginValue", 0) + f ("BendMiddleValue", 100) + f ("BendDestinationValue", 0), {}, {}, bend, "(0,0)(6,4)(12,0)" },
            { "middle offset 1 of 12", bended + f ("BendOriginValue", 0) + f ("BendMiddleValue", 100) + f ("BendMiddleOffset1", 12)
                                         + f ("BendDestinationValue", 0), {}, {}, bend, "(0,0)(6,4)(12,0)" },
            { "bend to -400", bended + f ("BendOriginValue", 0) + f ("BendDestinationValue", -400), {}, {}, bend, "(0,0)(12,-16)" },
            { "destination offset 100", bended + f ("BendOriginValue", 0) + f ("BendDestinationValue", 50) + f ("BendDestinationOffset", 100), {}, {}, bend, "(0,0)(12,2)" },
            { "destination offset 50", bended + f ("BendOriginValue", 0) + f ("BendDestinationValue", 50) + f ("BendDestinationOffset", 50), {}, {}, bend, "(0,0)(6,2)(12,2)" },
            { "not enabled", f ("BendOriginValue", 0) + f ("BendDestinationValue", 100), {}, {}, bend, "none" },
            { "whammy to -400", {}, {}, "<Properties>" + whammy + f ("WhammyBarOriginValue", 0) + f ("WhammyBarDestinationValue", -400) + "</Properties>", bar, "(0,0)(12,-12)" },
            { "whammy dip", {}, {}, "<Properties>" + whammy + f ("WhammyBarOriginValue", 0) + f ("WhammyBarMiddleValue", -100)
                                      + f ("WhammyBarDestinationValue", 0) + "</Properties>", bar, "(0,0)(6,-4)(12,0)" },
            { "accent 8 after ghost", {}, "<AntiAccent>Normal</AntiAccent><Accent>8</Accent>", {}, flags, "accent " },
            { "accent 1 clears palm mute", W::enabled ("PalmMuted"), "<Accent>1</Accent>", {}, flags, "staccato " },
            { "accent 4", {}, "<Accent>4</Accent>", {}, flags, "heavy " },
            { "combined accent 12", {}, "<Accent>12</Accent>", {}, flags, "" },
            { "dead, tapped, hammer", W::enabled ("Muted") + W::enabled ("Tapped") + "<Property name=\"HopoOrigin\"><Enable/></Property>", {}, {}, flags, "tap hammer " },
            { "ff", {}, {}, "<Dynamic>ff</Dynamic>", velocity, "111" },
            { "ppp", {}, {}, "<Dynamic>PPP</Dynamic>", velocity, "15" },
            { "unknown dynamic", {}, {}, "<Dynamic>sfz</Dynamic>", velocity, "79" },
            { "pinch at fret 7", W::property ("HarmonicType", "HType", "Pinch") + W::property ("HarmonicFret", "HFret", "7"), {}, {}, harmonic, "4:3" },
            { "artificial, fret not in the table", W::property ("HarmonicType", "HType", "Artificial") + W::property ("HarmonicFret", "HFret", "2"), {}, {}, harmonic, "2:0" },
            { "other harmonic type", W::property ("HarmonicType", "HType", "Feedback"), {}, {}, harmonic, "1:0" },
        };

        for (const auto& c : cases)
        {
            GpFixture fx;
            auto song = oneTrackSong (fx, [&] (W& w)
            {
                w.bar (0, "0");
                w.voice (0, "0");
                w.beat (0, 0, "0", c.beatExtra);
                w.note (0, W::stringFret (3, 5) + c.noteProps, c.noteExtra);
            });

            const auto& voice = *firstBeat (*song).getVoice();
            ASSERT_EQ (voice.getNumNotes(), 1) << c.what;
            EXPECT_EQ (c.got (*voice.getNotes()[0], voice), c.expected) << c.what;
        }
    }
}
