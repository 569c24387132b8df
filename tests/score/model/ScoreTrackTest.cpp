#include "score/model/Beat.h"
#include "score/model/ChannelInfoParam.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/InstrString.h"
#include "score/model/InstrumentDisplayNames.h"
#include "score/model/LayoutStyles.h"
#include "score/model/Lyric.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreConstants.h"
#include "score/model/ScoreText.h"
#include "score/model/Stroke.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"
#include "ModelTestUtils.h"

using namespace pvl;

namespace
{
    /** Builds a song whose one track uses every kind of content the song file holds. */
    struct RichSongBuilder
    {
        explicit RichSongBuilder (SongFactory& f) : factory (f) {}

        std::shared_ptr<Song> build()
        {
            auto song = test::makeSong (factory, 3);
            auto& h1 = *song->getMeasureHeader (0);
            auto& h2 = *song->getMeasureHeader (1);
            auto& h3 = *song->getMeasureHeader (2);

            h1.getTempo().setValue (100);
            h1.setOpenRepeat (true);
            h1.setTripletFeel (MeasureHeader::tripletFeelEighth);
            auto marker = factory.createMarker();
            marker->setLetter ("A");
            marker->setText ("Intro");
            marker->setColour (0xff20c040);
            h1.setMarker (marker);

            h2.getTempo().setValue (100);
            h2.getTimeSignature().setNumerator (6);
            h2.getTimeSignature().getDenominator().setValue (8);
            h2.setCloseRepeat (2);
            h2.setAlternateEndings (3);
            h2.setSarnSet (4);

            h3.getTempo().setValue (140);
            h3.setTripletFeel (MeasureHeader::tripletFeelSixteenth);
            auto plainMarker = factory.createMarker();
            plainMarker->setText ("Solo");
            h3.setMarker (plainMarker);

            auto track = factory.createScoreTrack();
            track->setNumber (1);
            track->setName ("Lead & \"quotes\"");
            track->setColour (0xff3366cc);
            track->setOffset (2);
            track->setOption (26);
            track->setVolumeDb (-3.5f, juce::sendNotificationAsync);
            track->setBalance (0.25f, juce::sendNotificationAsync);
            track->setReverb (0.4f);
            track->getLyric().setFromBar (2);
            track->getLyric().setText ("la-la land\nhere");

            int number = 1;
            for (int tuning : { 64, 59, 55, 50, 45, 40 })
            {
                auto s = factory.createInstrString();
                s->setNumber (number++);
                s->setTuning (tuning);
                track->addString (s);
            }

            for (auto [name, value] : { std::pair { "gp.channel", "3" }, std::pair { "port", "1" } })
            {
                auto param = factory.createChannelInfoParam();
                param->setName (name);
                param->setValue (value);
                track->addChannelParam (param);
            }

            song->insertTrack (track, -1);

            auto bar1 = addMeasure (*track, song->getMeasureHeader (0));
            bar1->setKeySignature (0x12);

            for (int i = 0; i < 3; ++i)
            {
                auto& beat = addBeat (*bar1, Duration (8, false, false, DivisionType (3, 2)));
                addNote (beat, i + 1, i + 2);
            }

            auto& chordBeat = addBeat (*bar1, Duration (4, true));
            auto chord = factory.createChord (6);
            chord->setName ("Em7");
            chord->setTonic (4);
            chord->setFirstFret (2);
            for (int s = 0; s < 6; ++s)
                chord->setFret (s, s == 5 ? -1 : s % 3);
            chordBeat.setChord (chord);
            chordBeat.setText (factory.createScoreText ("let it ring"));
            chordBeat.getStroke().setDirection (Stroke::down);
            chordBeat.getStroke().setValue (16);
            chordBeat.setPickStroke (Beat::pickStrokeUp);
            chordBeat.getVoice()->setVelocity (112);
            chordBeat.getVoice()->setDirection (1);
            addNote (chordBeat, 1, 0);
            addNote (chordBeat, 2, 0);

            auto& quintuplet = addBeat (*bar1, Duration (16, false, false, DivisionType (5, 4)));
            quintuplet.getVoice()->setVelocity (20);
            addNote (quintuplet, 3, 7).setTied (true);

            auto bar2 = addMeasure (*track, song->getMeasureHeader (1));
            bar2->setClef (Measure::bassClef);

            auto& effectsBeat = addBeat (*bar2, Duration (8, false, true));
            auto& bent = addNote (effectsBeat, 1, 5).getEffect();
            auto bend = factory.createEffectBend();
            bend->setPoint (0, 0);
            bend->setPoint (6, 4);
            bend->setPoint (12, 4);
            bent.setBend (bend);
            bent.setVibrato (true);
            bent.setGhostNote (true);
            bent.setPalmMute (true);
            bent.setTapping (true);
            bent.setFadeIn (true);

            auto& dived = addNote (effectsBeat, 2, 7).getEffect();
            auto bar = factory.createEffectTremoloBar();
            bar->setPoint (0, 0);
            bar->setPoint (6, -8);
            dived.setTremoloBar (bar);
            dived.setAccentuatedNote (true);
            dived.setStaccato (true);
            dived.setSlapping (true);
            dived.setFadeOut (true);
            dived.setLegato (true);

            auto& trilled = addNote (effectsBeat, 3, 5).getEffect();
            auto trill = factory.createEffectTrill();
            trill->setFret (7);
            trill->getDuration().setValue (16);
            trilled.setTrill (trill);
            trilled.setHeavyAccentuatedNote (true);
            trilled.setLetRing (true);
            trilled.setPopping (true);

            auto& graced = addNote (effectsBeat, 4, 3).getEffect();
            auto grace = factory.createEffectGrace();
            grace->setFret (1);
            grace->setDuration (2);
            grace->setDynamic (95);
            grace->setTransition (EffectGrace::slideTransition);
            grace->setOnBeat (true);
            grace->setDead (true);
            graced.setGrace (grace);
            auto harmonic = factory.createEffectHarmonic();
            harmonic->setType (EffectHarmonic::artificial);
            harmonic->setData (12);
            graced.setHarmonic (harmonic);
            auto picking = factory.createEffectTremoloPicking();
            picking->getDuration().setValue (32);
            graced.setTremoloPicking (picking);

            auto& slid = addNote (effectsBeat, 5, 9).getEffect();
            slid.setSlide (true);

            auto& hammered = addNote (effectsBeat, 6, 2).getEffect();
            hammered.setHammer (true);

            auto& deadBeat = addBeat (*bar2, Duration (2));
            addNote (deadBeat, 6, 0).getEffect().setDeadNote (true);
            auto& natural = addNote (deadBeat, 5, 12).getEffect();
            natural.setHarmonic (factory.createEffectHarmonic());
            natural.getHarmonic()->setType (EffectHarmonic::natural);

            addMeasure (*track, song->getMeasureHeader (2));
            return song;
        }

        std::shared_ptr<Measure> addMeasure (ScoreTrack& track, std::shared_ptr<MeasureHeader> header)
        {
            auto measure = factory.createMeasure (std::move (header));
            track.insertMeasure (-1, measure);
            return measure;
        }

        Beat& addBeat (Measure& measure, const Duration& duration)
        {
            auto beat = factory.createBeat();
            beat->setDuration (duration);
            beat->getVoice()->setEmpty (false);
            return *measure.addBeat (beat);
        }

        Note& addNote (Beat& beat, int string, int fret)
        {
            auto note = factory.createNote();
            note->setString (string);
            note->setFret (fret);
            beat.getVoice()->addNote (note);
            return *note;
        }

        SongFactory& factory;
    };

    struct ScoreTrackFixture : public ::testing::Test
    {
        SongFactory factory;
    };
}

TEST_F (ScoreTrackFixture, RoundTripKeepsEverything)
{
    auto song = RichSongBuilder (factory).build();
    const auto first = test::toText (*test::writeScore (*song));

    const char* const mustBeWritten[] =
    {
        "vibrato=", "dead=", "slide=", "hammer=", "ghost=", "accent=", "heavy_accent=", "palm_mute=",
        "staccato=", "tapping=", "slapping=", "popping=", "fade_in=", "let_ring=", "legato=", "fade_out=",
        "<Bend", "<Grace", "<Harmonic", "<TremoloBar", "<TremoloPicking", "<Trill", "<Chord", "<Text",
        "<Stroke", "pick=", "n=\"3\"", "n=\"5\"", "ddotted=", "dotted=", "<Lyrics", "<Strings", "<Param",
        "<label", "triplet_feel=", "close_repeat=", "alt_repeat=", "open_repeat=", "tied=", "dir="
    };

    for (auto* fragment : mustBeWritten)
        EXPECT_TRUE (first.contains (fragment)) << fragment;

    auto readBack = test::readScore (factory, *test::parseXml (first));
    const auto second = test::toText (*test::writeScore (*readBack));
    EXPECT_EQ (first, second);

    // What a plain save used to lose.
    auto& track = static_cast<ScoreTrack&> (*readBack->getScoreTracks()[0]);
    EXPECT_EQ (track.getChannelParams().size(), 2u);
    EXPECT_EQ (track.getChannelParams()[0]->getName(), "gp.channel");
    EXPECT_EQ (readBack->getMeasureHeader (0)->getTripletFeel(), MeasureHeader::tripletFeelEighth);
    EXPECT_EQ (readBack->getMeasureHeader (1)->getTripletFeel(), MeasureHeader::noTripletFeel);
    EXPECT_EQ (readBack->getMeasureHeader (0)->getMarker()->getColour(), 0xff20c040u);
    EXPECT_EQ (readBack->getMeasureHeader (2)->getMarker()->getColour(), Marker::defaultColour);

    auto& effectsBeat = *track.getMeasure (1)->getBeats()[0];
    EXPECT_TRUE (effectsBeat.getVoice()->getNotes()[1]->getEffect().isLegato());
    EXPECT_TRUE (effectsBeat.getVoice()->getNotes()[1]->getEffect().isFadeOut());

    // Values that the file does not store but derives.
    EXPECT_EQ (readBack->getMeasureHeader (1)->getStart(), 960 + 3840);
    EXPECT_EQ (readBack->getMeasureHeader (2)->getStart(), 960 + 3840 + 2880);
    EXPECT_EQ (readBack->getMeasureHeader (1)->getTempoValue(), 100);
    EXPECT_EQ (effectsBeat.getStart(), 4800);
    EXPECT_EQ (track.getMeasure (0)->getBeats()[4]->getStart(), 960 + 3 * 320 + 1440);
    EXPECT_EQ (track.getOffset(), 2);
    EXPECT_EQ (track.getLyric().getWords().size(), 4);
}

TEST_F (ScoreTrackFixture, HostileElementsReadAsMendedValues)
{
    const char* const document = R"(
        <Score>
          <BarIndex>
            <Bar close_repeat="2000000000" tempo="-7"><time_sign numerator="0" duration="4"/></Bar>
            <Bar close_repeat="-3" triplet_feel="9"><time_sign numerator="1000" duration="8" n="0" t="-5"/></Bar>
          </BarIndex>
          <Tracks>
            <Track offset="-2147483648">
              <Bars>
                <Bar><Beat duration="8" n="0" t="-5"><Note fret="2147483647" string="1"/></Beat><Beat/><Beats/></Bar>
                <Bar><Beat/><Beats/></Bar>
                <Bar><Beat/><Beats/></Bar>
                <Bar><Beat/><Beats/></Bar>
              </Bars>
              <Strings><String tuning="64"/></Strings>
            </Track>
          </Tracks>
        </Score>)";

    auto song = test::readScore (factory, *test::parseXml (document));
    auto& h1 = *song->getMeasureHeader (0);
    auto& h2 = *song->getMeasureHeader (1);

    EXPECT_EQ (h1.getCloseRepeat(), MeasureHeader::maxRepeatCount);
    EXPECT_EQ (h1.getNumerator(), 1);
    EXPECT_EQ (h1.getTempoValue(), 120);
    EXPECT_EQ (h2.getCloseRepeat(), 0);
    EXPECT_EQ (h2.getNumerator(), 64);
    EXPECT_EQ (h2.getTripletFeel(), 1);
    EXPECT_TRUE (h2.getTimeSignature().getDenominator().getDivisionType().isNormal());
    EXPECT_EQ (h2.getLength(), 64 * 480);
    EXPECT_EQ (h2.getStart(), 960 + 960);

    auto& track = static_cast<ScoreTrack&> (*song->getScoreTracks()[0]);
    ASSERT_EQ (track.getNumMeasures(), 2) << "bars without a measure header are left out";
    EXPECT_EQ (track.getMeasure (1)->getHeader(), song->getMeasureHeader (1));

    auto& beats = track.getMeasure (0)->getBeats();
    EXPECT_EQ (beats[0]->getDuration().getTicks(), 480);
    EXPECT_EQ (beats[1]->getStart(), 960 + 480);
    EXPECT_EQ (beats[0]->getVoice()->getNotes()[0]->getValue(), std::numeric_limits<int>::max());
    EXPECT_EQ (track.getOffset(), std::numeric_limits<int>::min());

    juce::XmlElement written ("Track");
    track.writeXml (nullptr, written);
    EXPECT_EQ (written.getStringAttribute ("offset"), juce::String (std::numeric_limits<int>::min() + 24));
}

TEST_F (ScoreTrackFixture, ElementEdgeCases)
{
    auto song = test::makeSong (factory, 1);
    auto track = factory.createScoreTrack();
    track->readXml (song.get(), factory, nullptr,
                    *test::parseXml (R"(<Track id="9"><Strings><String id="5" tuning="62"/><String id="2" tuning="57"/></Strings><Param name="a" value="b"/><Lyrics/></Track>)"), 3);

    EXPECT_EQ (track->getNumber(), 3) << "the position counts, not the id";
    EXPECT_EQ (track->getOffset(), -24);
    ASSERT_EQ (track->getNumStrings(), 2);
    EXPECT_EQ (track->getStrings()[0]->getNumber(), 1);
    EXPECT_EQ (track->getStrings()[1]->getNumber(), 2);
    EXPECT_EQ (track->getStrings()[1]->getTuning(), 57);

    std::vector<int> tuning;
    track->getTuning (tuning);
    EXPECT_EQ (tuning, (std::vector<int> { 57, 62 }));

    juce::StringArray names;
    track->getStringNames (names, true);
    EXPECT_EQ (names.joinIntoString (" "), "D4 A3");

    juce::XmlElement written ("Track");
    track->writeXml (nullptr, written);
    EXPECT_EQ (written.getIntAttribute ("offset"), 0);
    EXPECT_EQ (written.getChildByName ("Lyrics"), nullptr);
    EXPECT_EQ (written.getChildByName ("Bars"), nullptr);
    EXPECT_NE (written.getChildByName ("Param"), nullptr);

    auto empty = factory.createScoreTrack();
    juce::XmlElement emptyElement ("Track");
    empty->writeXml (nullptr, emptyElement);
    EXPECT_EQ (emptyElement.getNumChildElements(), 0);
}

TEST_F (ScoreTrackFixture, NumbersAndRemoval)
{
    auto song = test::makeSong (factory, 2);
    auto first = factory.createScoreTrack();
    EXPECT_FALSE (first->isRemovable());

    song->setNextTrackNumber (3);
    first->setSong (song.get());
    first->setNumber (7);
    EXPECT_EQ (song->getNextTrackNumber(), 8);
    first->setNumber (2);
    EXPECT_EQ (song->getNextTrackNumber(), 8);

    song->insertTrack (first, -1);
    EXPECT_FALSE (first->isRemovable());

    auto second = factory.createScoreTrack();
    second->setNumber (9);
    song->insertTrack (second, 0);
    EXPECT_EQ (song->getNextTrackNumber(), 10);
    EXPECT_EQ (song->getScoreTracks()[0], second);
    EXPECT_TRUE (first->isRemovable());

    for (int i = 0; i < 2; ++i)
        first->insertMeasure (-1, factory.createMeasure (song->getMeasureHeader (i)));

    first->removeMeasure (-1);
    first->removeMeasure (2);
    EXPECT_EQ (first->getNumMeasures(), 2);
    first->removeMeasure (0);
    ASSERT_EQ (first->getNumMeasures(), 1);
    EXPECT_EQ (first->getMeasure (0)->getHeader(), song->getMeasureHeader (1));
}

TEST_F (ScoreTrackFixture, CopyFillsAClonedTrack)
{
    auto song = RichSongBuilder (factory).build();
    auto& source = static_cast<ScoreTrack&> (*song->getScoreTracks()[0]);

    auto target = std::static_pointer_cast<ScoreTrack> (source.clone (factory));
    target->setSong (song.get());
    source.copyTo (factory, *target, false);

    EXPECT_EQ (target->getNumMeasures(), source.getNumMeasures());
    EXPECT_EQ (target->getMeasure (1)->getTrack(), target.get());
    EXPECT_NE (target->getMeasure (1)->getBeats()[0], source.getMeasure (1)->getBeats()[0]);
    EXPECT_EQ (target->getNumStrings(), 6);
    EXPECT_NE (target->getStrings()[0], source.getStrings()[0]);
    EXPECT_EQ (target->getChannelParams()[0], source.getChannelParams()[0]) << "parameters are shared";
    EXPECT_EQ (target->getLyric().getText(), source.getLyric().getText());
    EXPECT_EQ (target->getOffset(), 2);

    // A target song with fewer headers gets only the bars it has room for.
    auto small = test::makeSong (factory, 1);
    auto cramped = std::static_pointer_cast<ScoreTrack> (source.clone (factory));
    cramped->setSong (small.get());
    source.copyTo (factory, *cramped, false);
    EXPECT_EQ (cramped->getNumMeasures(), 1);
}

TEST_F (ScoreTrackFixture, StringColours)
{
    auto song = test::makeSong (factory, 1);

    auto makeTrack = [this] (int instrument, int strings)
    {
        auto track = factory.createScoreTrack();
        track->setInstrument (instrument);

        for (int i = 1; i <= strings; ++i)
        {
            auto s = factory.createInstrString();
            s->setNumber (i);
            track->addString (s);
        }

        return track;
    };

    struct Case { const char* label; int instrument; int strings; int stringIndex; int entry; };

    const Case cases[] =
    {
        { "guitar string 1",        26, 6, 1, 1 },
        { "guitar string 9",        26, 6, 9, 0 },
        { "four-string bass G",     34, 4, 1, 3 },
        { "four-string bass E",     34, 4, 4, 6 },
        { "five-string bass B",     34, 5, 5, 7 },
        { "six-string bass C",      34, 6, 1, 2 },
        { "seven-string bass low",  34, 7, 7, 8 },
        { "eight-string bass",      34, 8, 1, 1 },
        { "synth bass code 40",     40, 4, 1, 3 },
        { "code 41 is no bass",     41, 4, 1, 1 },
        { "drum kit",               0,  6, 1, 0 },
        { "string 0",               26, 6, 0, 0 },
    };

    for (auto& c : cases)
    {
        auto track = makeTrack (c.instrument, c.strings);
        EXPECT_EQ (getStringColour (track.get(), c.stringIndex, stringFillColours), stringFillColours[(size_t) c.entry]) << c.label;
        EXPECT_EQ (getStringColour (track.get(), c.stringIndex, stringSolidColours), stringSolidColours[(size_t) c.entry]) << c.label;
    }

    EXPECT_EQ (getStringColour (nullptr, 1, stringOutlineColours), stringOutlineColours[0]);
    EXPECT_EQ (getColourStringIndex (nullptr, 3), 0);
}

TEST_F (ScoreTrackFixture, OptionTextAndLayoutHeights)
{
    auto track = factory.createScoreTrack();
    track->setInstrument (30);
    EXPECT_EQ (track->getOptionText (5), "Overdriven Electric Guitar");
    track->setInstrument (0);
    EXPECT_EQ (track->getOptionText (99), "Drum Kit");
    EXPECT_EQ (track->getOptionTitle(), "Score track options");

    struct MappedNames : public InstrumentDisplayNames
    {
        juce::String getSynthesizerName (int code) const override { return code == 0 ? "Studio Kit" : ""; }
    } mapped;

    InstrumentDisplayNames::setCurrent (&mapped);
    EXPECT_EQ (track->getOptionText (0), "Drum Kit [ Studio Kit ]");
    InstrumentDisplayNames::setCurrent (nullptr);

    for (int i = 1; i <= 6; ++i)
        track->addString (factory.createInstrString());

    LayoutStyles styles;
    EXPECT_EQ (styles.fonts.size(), 12u);
    for (auto& font : styles.fonts)
        EXPECT_EQ (font, juce::Font());
    EXPECT_EQ (styles.scale, 0.0f);

    styles.showTablature = true;
    styles.scale = 1.5f;
    styles.stringSpacing = 12;
    styles.staffLineSpacing = 8;
    track->updateLayoutHeights (styles);
    EXPECT_EQ (track->getTablatureHeight(), 5 * 18);
    EXPECT_EQ (track->getNotationHeight(), 0);
    EXPECT_EQ (track->getLaneHeight(), 0);

    styles.showNotation = true;
    track->updateLayoutHeights (styles);
    EXPECT_EQ (track->getNotationHeight(), 4 * 12);
}
