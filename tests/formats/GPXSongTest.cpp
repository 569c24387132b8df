#include "GPXSongDocument.h"

#include "score/doc/FileFormatManager.h"
#include "formats/guitarpro/GuitarProFormats.h"

namespace pvl::test
{
    namespace
    {
        const Note& gpxNote (const Beat& beat, int index)
        {
            return *beat.getVoice()->getNotes()[(size_t) index];
        }

        juce::String gpxPoints (const EffectPointsBase& curve)
        {
            juce::String s;

            for (const auto& p : curve.getPoints())
                s << "(" << (int) p.position << "," << (int) p.value << ")";

            return s;
        }
    }

    //==============================================================================
    TEST (GPXSong, TheFixtureOpensThroughTheRegistryInBothForms)
    {
        GpFixture fx;
        FileFormatManager registry;
        GuitarProFormats::registerFormats (registry);

        std::shared_ptr<Song> songs[2];
        const juce::MemoryBlock files[2] = { bcfsOf (gpxSongDocument()), bcfzOf (gpxSongDocument()) };

        for (int i = 0; i < 2; ++i)
        {
            SongReadHandle in;
            in.songManager = fx.manager;
            in.stream = std::make_shared<juce::MemoryInputStream> (files[i], false);
            registry.read (in);
            ASSERT_NE (in.song, nullptr);
            EXPECT_EQ (in.format.getName(), "GuitarPro 6");
            songs[i] = in.song;
        }

        EXPECT_EQ (songXml (*songs[0]), songXml (*songs[1]));
        const auto& song = *songs[0];

        EXPECT_EQ (song.getName(), "Fixture");
        EXPECT_EQ (song.getAuthor(), "Both");
        EXPECT_EQ (song.getWriter(), "Me");
        EXPECT_EQ (song.getRemarks(), "Notes");
        EXPECT_TRUE (song.getChannelInfos().empty());

        // Tracks, channels, tunings and colours.
        ASSERT_EQ (song.countScoreTracks(), 3);
        auto& guitar = trackOf (song, 0);
        auto& bass = trackOf (song, 1);
        auto& drums = trackOf (song, 2);
        EXPECT_EQ (guitar.getName(), "Guitar");
        EXPECT_EQ (guitar.getColour(), 0xffff8000u);
        EXPECT_EQ (guitar.getStrings()[0]->getTuning(), 64);
        EXPECT_EQ (guitar.getStrings()[5]->getTuning(), 40);
        EXPECT_EQ (bass.getNumStrings(), 4);
        EXPECT_EQ (drums.getBank(), 128);
        EXPECT_EQ (guitar.getProgram(), 25);
        ASSERT_EQ (guitar.getChannelParams().size(), 2u);
        EXPECT_EQ (guitar.getChannelParams()[0]->getValue(), "0");
        EXPECT_TRUE (bass.getChannelParams().empty());              // shares the guitar's channel
        ASSERT_EQ (drums.getChannelParams().size(), 2u);
        EXPECT_EQ (drums.getChannelParams()[0]->getValue(), "9");
        EXPECT_EQ (drums.getChannelParams()[1]->getValue(), "9");
        EXPECT_EQ (drums.getNumStrings(), 6);
        EXPECT_EQ (drums.getStrings()[0]->getTuning(), 0);

        // Measure headers.
        const auto& headers = song.getMeasureHeaders();
        ASSERT_EQ (headers.size(), 5u);
        const juce::int64 starts[] = { 960, 3840, 7680, 11520, 15360 };
        const int numerators[] = { 3, 4, 4, 4, 4 };
        const int tempos[] = { 120, 120, 120, 120, 135 };

        for (size_t h = 0; h < headers.size(); ++h)
        {
            EXPECT_EQ (headers[h]->getStart(), starts[h]) << h;
            EXPECT_EQ (headers[h]->getNumerator(), numerators[h]) << h;
            EXPECT_EQ (headers[h]->getDenominatorValue(), 4) << h;
            EXPECT_EQ (headers[h]->getTempoValue(), tempos[h]) << h;
        }

        EXPECT_TRUE (headers[1]->isOpenRepeat());
        EXPECT_EQ (headers[1]->getTripletFeel(), MeasureHeader::tripletFeelEighth);
        EXPECT_EQ (headers[0]->getTripletFeel(), MeasureHeader::noTripletFeel);
        EXPECT_EQ (headers[2]->getCloseRepeat(), 2);
        EXPECT_EQ (guitar.getMeasure (2)->getKeySignature(), 9);
        EXPECT_EQ (guitar.getMeasure (1)->getClef(), Measure::bassClef);

        // The pick-up: a quarter note in 3/4 ends on the bar line.
        ASSERT_EQ (guitar.getMeasure (0)->getBeats().size(), 1u);
        const auto& pickup = beatOf (song, 0, 0, 0);
        EXPECT_EQ (pickup.getStart(), 2880);
        EXPECT_EQ (gpxNote (pickup, 0).getString(), 6);
        EXPECT_EQ (gpxNote (pickup, 0).getFret(), 3);
        EXPECT_TRUE (gpxNote (pickup, 0).getEffect().isPalmMute());
        EXPECT_TRUE (gpxNote (pickup, 0).getEffect().isAccentuatedNote());
        EXPECT_EQ (beatOf (song, 1, 0, 0).getStart(), 960);        // a full bass bar stays

        // Two voices sharing ticks, triplets and effects.
        const auto& shared = beatOf (song, 0, 1, 0);
        EXPECT_EQ (shared.getStart(), 3840);
        ASSERT_EQ (shared.getVoice()->getNumNotes(), 2);
        EXPECT_EQ (gpxNote (shared, 0).getString(), 1);
        EXPECT_EQ (gpxNote (shared, 0).getFret(), 0);
        EXPECT_EQ (gpxNote (shared, 1).getString(), 2);
        EXPECT_EQ (gpxNote (shared, 1).getFret(), 5);
        EXPECT_EQ (shared.getVoice()->getVelocity(), 111);
        ASSERT_NE (gpxNote (shared, 0).getEffect().getBend(), nullptr);
        EXPECT_EQ (gpxPoints (*gpxNote (shared, 0).getEffect().getBend()), "(0,0)(12,4)");

        const auto& measure2 = *guitar.getMeasure (1);
        std::vector<juce::int64> beatStarts;

        for (const auto& b : measure2.getBeats())
            beatStarts.push_back (b->getStart());

        EXPECT_EQ (beatStarts, (std::vector<juce::int64> { 3840, 4800, 5120, 5440, 5760 }));
        EXPECT_EQ (measure2.getBeats()[1]->getDuration().getTicks(), 320);
        EXPECT_EQ (gpxNote (*measure2.getBeats()[1], 0).getString(), 6);          // tone 4, octave 4: pitch 40
        EXPECT_EQ (gpxNote (*measure2.getBeats()[1], 0).getFret(), 0);
        ASSERT_NE (gpxNote (*measure2.getBeats()[2], 0).getEffect().getHarmonic(), nullptr);
        EXPECT_EQ (gpxNote (*measure2.getBeats()[2], 0).getEffect().getHarmonic()->getType(), EffectHarmonic::natural);
        ASSERT_NE (gpxNote (*measure2.getBeats()[3], 0).getEffect().getTrill(), nullptr);
        EXPECT_EQ (gpxNote (*measure2.getBeats()[3], 0).getEffect().getTrill()->getFret(), 4);
        const auto& vibrato = gpxNote (*measure2.getBeats()[4], 0);
        EXPECT_TRUE (vibrato.getEffect().isVibrato());
        EXPECT_TRUE (vibrato.getEffect().isSlide());
        const auto& picked = gpxNote (*measure2.getBeats()[1], 0);
        ASSERT_NE (picked.getEffect().getTremoloPicking(), nullptr);
        EXPECT_EQ (picked.getEffect().getTremoloPicking()->getDuration().getValue(), 32);

        // Dotted rhythms, accents and ties; the simile bar repeats the bar before it.
        for (int m : { 2, 3 })
        {
            const auto& beats = guitar.getMeasure (m)->getBeats();
            ASSERT_EQ (beats.size(), 4u) << m;
            EXPECT_EQ (beats[0]->getDuration().getTicks(), 1440);
            EXPECT_EQ (beats[1]->getDuration().getTicks(), 1680);
            EXPECT_EQ (beats[3]->getStart(), headers[(size_t) m]->getStart() + 3360);
            EXPECT_TRUE (gpxNote (*beats[0], 0).getEffect().isStaccato());
            EXPECT_FALSE (gpxNote (*beats[0], 0).getEffect().isPalmMute());
            EXPECT_TRUE (gpxNote (*beats[1], 0).getEffect().isHeavyAccentuatedNote());
            EXPECT_FALSE (gpxNote (*beats[1], 0).getEffect().isGhostNote());
            EXPECT_FALSE (beats[2]->getVoice()->isEmpty());
            EXPECT_EQ (beats[2]->getVoice()->getNumNotes(), 0);
            EXPECT_TRUE (gpxNote (*beats[3], 0).isTied());
        }

        // Whammy bar and dynamics.
        const auto& whammy = beatOf (song, 0, 4, 0);
        EXPECT_EQ (whammy.getVoice()->getVelocity(), 31);
        ASSERT_NE (gpxNote (whammy, 0).getEffect().getTremoloBar(), nullptr);
        EXPECT_EQ (gpxPoints (*gpxNote (whammy, 0).getEffect().getTremoloBar()), "(0,0)(12,-12)");

        // Bass by MIDI number, drums by element.
        EXPECT_EQ (gpxNote (beatOf (song, 1, 0, 0), 0).getString(), 4);
        EXPECT_EQ (gpxNote (beatOf (song, 1, 1, 0), 0).getString(), 1);
        EXPECT_EQ (gpxNote (beatOf (song, 1, 1, 0), 0).getFret(), 2);
        EXPECT_TRUE (bass.getMeasure (2)->getBeats().empty());
        const auto& drumBeat = beatOf (song, 2, 0, 0);
        ASSERT_EQ (drumBeat.getVoice()->getNumNotes(), 2);
        EXPECT_EQ (gpxNote (drumBeat, 0).getFret(), 36);
        EXPECT_EQ (gpxNote (drumBeat, 1).getString(), 2);
        EXPECT_EQ (gpxNote (drumBeat, 1).getFret(), 46);
    }
}
