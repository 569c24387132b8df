#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/Stroke.h"
#include "score/model/Voice.h"
#include "ModelTestUtils.h"

using namespace pvl;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace beat_measure_test
{
    /** A song of two 4/4 bars with one guitar track in standard tuning; the fixture reads
        "Bar" elements into the second bar (which starts at tick 4800). */
    struct BarFixture : public ::testing::Test
    {
        BarFixture()
        {
            song = test::makeSong (factory, 2);
            track = factory.createScoreTrack();

            int number = 1;
            for (int tuning : { 64, 59, 55, 50, 45, 40 })
            {
                auto s = factory.createInstrString();
                s->setNumber (number++);
                s->setTuning (tuning);
                track->addString (s);
            }

            song->insertTrack (track, -1);
        }

        std::shared_ptr<Measure> readBar (const juce::String& xml, const Measure* previous = nullptr)
        {
            auto element = test::parseXml (xml);
            auto measure = factory.createMeasure (song->getMeasureHeader (1));
            measure->readXml (factory, *element, previous);
            track->insertMeasure (-1, measure);
            return measure;
        }

        std::shared_ptr<Beat> beatWithNote (int fret, int string)
        {
            auto measure = factory.createMeasure (song->getMeasureHeader (0));
            track->insertMeasure (-1, measure);
            auto& beat = measure->addBeat (factory.createBeat());
            auto note = factory.createNote();
            note->setFret (fret);
            note->setString (string);
            beat->getVoice()->addNote (note);
            return beat;
        }

        static juce::String beatText (const Beat& beat)
        {
            juce::XmlElement element ("Beat");
            beat.writeXml (element, false);
            return test::toText (element).trim();
        }

        SongFactory factory;
        std::shared_ptr<Song> song;
        std::shared_ptr<ScoreTrack> track;
    };
}
using namespace beat_measure_test;

TEST_F (BarFixture, BeatsArePlacedOneAfterAnother)
{
    struct Case
    {
        const char* label;
        const char* beats;
        std::vector<juce::int64> starts;
        std::vector<juce::int64> lengths;
    };

    const Case cases[] =
    {
        { "four quarters",
          R"(<Beat duration="4"/><Beat duration="4"/><Beat duration="4"/><Beat duration="4"/>)",
          { 4800, 5760, 6720, 7680 }, { 960, 960, 960, 960 } },
        { "first beat without duration is a quarter",
          R"(<Beat/><Beat duration="8"/><Beat/><Beat/>)",
          { 4800, 5760, 6240, 6720 }, { 960, 480, 480, 480 } },
        { "a non-positive duration repeats the previous one",
          R"(<Beat duration="2"/><Beat duration="0"/><Beat duration="-8"/>)",
          { 4800, 6720, 8640 }, { 1920, 1920, 1920 } },
        { "tuplets and dots advance by their own length",
          R"(<Beat duration="8" n="3" t="2"/><Beat/><Beat/><Beat duration="4" dotted="1"/><Beat duration="8"/>)",
          { 4800, 5120, 5440, 5760, 7200 }, { 320, 320, 320, 1440, 480 } },
        { "hostile tuplet reads as a plain value",
          R"(<Beat duration="8" n="0" t="-5"/><Beat/>)",
          { 4800, 5280 }, { 480, 480 } },
    };

    for (auto& c : cases)
    {
        auto measure = readBar (juce::String ("<Bar id=\"2\">") + c.beats + "<Beats/></Bar>");
        ASSERT_EQ (measure->getNumBeats(), (int) c.starts.size()) << c.label;
        EXPECT_FALSE (measure->areBeatsSorted());

        for (size_t i = 0; i < c.starts.size(); ++i)
        {
            EXPECT_EQ (measure->getBeats()[i]->getStart(), c.starts[i]) << c.label << " beat " << i;
            EXPECT_EQ (measure->getBeats()[i]->getDuration().getTicks(), c.lengths[i]) << c.label << " beat " << i;
            EXPECT_EQ (measure->getBeats()[i]->getMeasure(), measure.get());
            EXPECT_FALSE (measure->getBeats()[i]->getVoice()->isEmpty());
        }
    }
}

TEST_F (BarFixture, BeatAttributesAndTheirReadBack)
{
    struct Case
    {
        const char* label;
        std::function<void (Beat&)> setUp;
        const char* written;
        int velocityBack;
    };

    const Case cases[] =
    {
        { "defaults", [] (Beat&) {}, R"(<Beat duration="4" dyn="mf"/>)", 79 },
        { "velocity 64 is mf and reads back as its mark",
          [] (Beat& b) { b.getVoice()->setVelocity (64); }, R"(<Beat duration="4" dyn="mf"/>)", 79 },
        { "velocity 112 is fff",
          [] (Beat& b) { b.getVoice()->setVelocity (112); }, R"(<Beat duration="4" dyn="fff"/>)", 127 },
        { "velocity 0 is ppp",
          [] (Beat& b) { b.getVoice()->setVelocity (0); }, R"(<Beat duration="4" dyn="ppp"/>)", 15 },
        { "stroke without direction is not written",
          [] (Beat& b) { b.getStroke().setValue (8); }, R"(<Beat duration="4" dyn="mf"/>)", 79 },
        { "down stroke",
          [] (Beat& b) { b.getStroke().setDirection (-1); b.getStroke().setValue (16); },
          R"(<Beat duration="4" dyn="mf"><Stroke direction="-1" value="16"/></Beat>)", 79 },
        { "pick stroke down and a direction",
          [] (Beat& b) { b.setPickStroke (Beat::pickStrokeDown); b.getVoice()->setDirection (2); },
          R"(<Beat pick="2" duration="4" dir="2" dyn="mf"/>)", 79 },
        { "pick stroke up",
          [] (Beat& b) { b.setPickStroke (Beat::pickStrokeUp); }, R"(<Beat pick="1" duration="4" dyn="mf"/>)", 79 },
    };

    for (auto& c : cases)
    {
        auto beat = factory.createBeat();
        c.setUp (*beat);
        const auto text = beatText (*beat);
        EXPECT_EQ (text, c.written) << c.label;

        BeatReadState state;
        auto back = factory.createBeat();
        back->readXml (factory, *test::parseXml (text), state);
        EXPECT_EQ (back->getVoice()->getVelocity(), c.velocityBack) << c.label;
        EXPECT_EQ (back->getPickStroke(), beat->getPickStroke()) << c.label;
        EXPECT_EQ (back->getVoice()->getDirection(), beat->getVoice()->getDirection()) << c.label;

        if (beat->getStroke().getDirection() != 0)
        {
            EXPECT_EQ (back->getStroke().getDirection(), beat->getStroke().getDirection()) << c.label;
            EXPECT_EQ (back->getStroke().getValue(), beat->getStroke().getValue()) << c.label;
        }
    }
}

TEST_F (BarFixture, StrokeAndPickReading)
{
    struct Case { const char* xml; int direction; int value; int pick; };

    const Case cases[] =
    {
        { R"(<Beat><Stroke direction="1"/></Beat>)",               1, 0, 0 },
        { R"(<Beat><Stroke value="8"/></Beat>)",                   0, 8, 0 },
        { R"(<Beat pick="1"/>)",                                   0, 4, 1 },
        { R"(<Beat pick="7"/>)",                                   0, 4, 0 },
        { R"(<Beat pick="-1"/>)",                                  0, 4, 0 },
    };

    for (auto& c : cases)
    {
        BeatReadState state;
        auto beat = factory.createBeat();
        beat->readXml (factory, *test::parseXml (c.xml), state);
        EXPECT_EQ (beat->getStroke().getDirection(), c.direction) << c.xml;
        EXPECT_EQ (beat->getStroke().getValue(), c.value) << c.xml;
        EXPECT_EQ (beat->getPickStroke(), c.pick) << c.xml;
    }
}

TEST_F (BarFixture, StrumStep)
{
    struct Case { int strokeValue; Duration beatDuration; bool emptyVoice; int step; };

    const Case cases[] =
    {
        { 4,  Duration (4), false, 120 },
        { 8,  Duration (4), false, 60 },
        { 4,  Duration (2), false, 120 },
        { 16, Duration (8), false, 15 },
        { 0,  Duration (4), false, 0 },
        { -4, Duration (4), false, 0 },
        { 4,  Duration (4), true,  0 },
        { 3,  Duration (4), false, 160 },
    };

    for (auto& c : cases)
    {
        auto beat = factory.createBeat();
        beat->setDuration (c.beatDuration);
        beat->getVoice()->setEmpty (c.emptyVoice);
        beat->getStroke().setValue (c.strokeValue);
        EXPECT_EQ (beat->getStroke().getStrumStep (*beat), c.step) << c.strokeValue << " " << c.beatDuration.getName();
    }
}

TEST_F (BarFixture, NotesAreOrderedByString)
{
    auto measure = readBar (R"(<Bar><Beat><Note fret="1" string="3"/><Note fret="2" string="1"/><Note fret="3" string="2"/></Beat><Beats/></Bar>)");
    auto& notes = measure->getBeats()[0]->getVoice()->getNotes();
    ASSERT_EQ (notes.size(), 3u);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (notes[(size_t) i]->getString(), i + 1);
        EXPECT_EQ (notes[(size_t) i]->getVoice(), measure->getBeats()[0]->getVoice());
    }

    auto beat = beatWithNote (5, 4);
    auto high = factory.createNote();
    high->setString (1);
    beat->getVoice()->addNote (high);
    EXPECT_EQ (beat->getVoice()->getNotes().front(), high);

    auto clone = beat->getVoice()->clone (factory, beat.get());
    EXPECT_EQ (clone->getNotes().front()->getString(), 1);
    EXPECT_FALSE (clone->isEmpty());
}

TEST_F (BarFixture, NoteValuesAndLabels)
{
    auto beat = beatWithNote (3, 6);
    auto& note = *beat->getVoice()->getNotes()[0];
    EXPECT_EQ (note.getValue(), 43);
    EXPECT_EQ (note.getRealValue(), 43);

    struct Case { const char* label; std::function<void (Note&)> setUp; const char* text; };

    const Case cases[] =
    {
        { "plain", [] (Note&) {}, "3" },
        { "tied", [] (Note& n) { n.setTied (true); }, "(3)" },
        { "dead and tied", [] (Note& n) { n.setTied (true); n.getEffect().setDeadNote (true); }, "(X)" },
        { "ghost on 12", [] (Note& n) { n.setFret (12); n.getEffect().setGhostNote (true); }, "(12)" },
    };

    for (auto& c : cases)
    {
        auto b = beatWithNote (3, 6);
        auto& n = *b->getVoice()->getNotes()[0];
        c.setUp (n);
        EXPECT_EQ (n.getFretText(), c.text) << c.label;
    }

    auto loose = factory.createNote();
    loose->setFret (7);
    loose->setString (2);
    EXPECT_EQ (loose->getValue(), 7);
    EXPECT_EQ (loose->getMeasure(), nullptr);

    auto onMissingString = beatWithNote (2, 9);
    EXPECT_EQ (onMissingString->getVoice()->getNotes()[0]->getValue(), 2);

    auto readNote = factory.createNote();
    readNote->readXml (factory, *test::parseXml (R"(<Note fret="5"/>)"));
    EXPECT_EQ (readNote->getString(), 1);
    EXPECT_FALSE (readNote->isTied());
    EXPECT_FALSE (readNote->getEffect().hasAnyEffect());
}

TEST_F (BarFixture, DrumNotes)
{
    track->setInstrument (0);
    track->clearStrings();

    auto beat = beatWithNote (38, 1);
    auto& note = *beat->getVoice()->getNotes()[0];
    EXPECT_TRUE (note.isPercussion());
    EXPECT_TRUE (beat->getVoice()->isPercussion());
    EXPECT_EQ (note.getFretText(), "Sn");
    EXPECT_EQ (note.getRealValue(), 8);

    note.setFret (60);
    EXPECT_EQ (note.getFretText(), "60");
    EXPECT_EQ (note.getRealValue(), -1);
}

TEST_F (BarFixture, AccentsAndEffectSummary)
{
    auto beat = beatWithNote (3, 2);
    beat->getVoice()->getNotes()[0]->getEffect().setGhostNote (true);

    beat->setAccent (1, true);
    EXPECT_FALSE (beat->hasAccent());
    EXPECT_TRUE (beat->getVoice()->getNotes()[0]->getEffect().isGhostNote());

    beat->setAccent (0, true);
    EXPECT_TRUE (beat->hasAccent());
    EXPECT_FALSE (beat->getVoice()->getNotes()[0]->getEffect().isGhostNote());

    NoteEffect accent;
    accent.setAccentuatedNote (true);
    NoteEffect heavy;
    heavy.setHeavyAccentuatedNote (true);
    heavy.setHarmonic (factory.createEffectHarmonic());
    heavy.getHarmonic()->setType (EffectHarmonic::pinch);
    heavy.setPalmMute (true);

    beat->clearEffectFlags();
    beat->mergeNoteEffectFlags (&heavy);
    beat->mergeNoteEffectFlags (&accent);
    beat->mergeNoteEffectFlags (nullptr);
    EXPECT_EQ (beat->getEffectFlags(), Beat::heavyAccentFlag | Beat::harmonicFlag | Beat::palmMuteFlag);
    EXPECT_EQ (beat->getHarmonicLabel(), "P.H");

    beat->clearEffectFlags();
    beat->mergeNoteEffectFlags (&accent);
    beat->mergeNoteEffectFlags (&heavy);
    EXPECT_EQ (beat->getEffectFlags() & (Beat::accentFlag | Beat::heavyAccentFlag), Beat::heavyAccentFlag);
}

TEST_F (BarFixture, ClefAndKeyAreWrittenOnlyWhereTheyChange)
{
    auto first = readBar (R"(<Bar><Clef value="2"/><KeySign value="18"/><Beats/></Bar>)");
    auto second = readBar (R"(<Bar><Beat/><Beats/></Bar>)", first.get());
    auto third = readBar (R"(<Bar><Clef value="1"/><Beat/></Bar>)", second.get());

    EXPECT_EQ (second->getClef(), 2);
    EXPECT_EQ (second->getKeySignature(), 0x12);
    EXPECT_EQ (third->getClef(), 1);
    EXPECT_EQ (third->getNumBeats(), 0) << "beats without a Beats element are not read";

    juce::XmlElement a ("Bar"), b ("Bar"), c ("Bar");
    first->writeXml (a, nullptr, 1);
    second->writeXml (b, first.get(), 2);
    third->writeXml (c, second.get(), 3);

    EXPECT_EQ (test::toText (a).trim(), R"(<Bar id="1"><Clef value="2"/><KeySign value="18"/><Beats/></Bar>)");
    EXPECT_EQ (test::toText (b).trim(), R"(<Bar id="2"><Beat duration="4" dyn="mf"/><Beats/></Bar>)");
    EXPECT_EQ (test::toText (c).trim(), R"(<Bar id="3"><Clef value="1"/><Beats/></Bar>)");
    EXPECT_EQ (b.getChildElement (b.getNumChildElements() - 1)->getTagName(), "Beats");
}

TEST (Measure, ClefAndKeyNames)
{
    const std::pair<int, const char*> clefs[] =
    {
        { 1, "Treble (G2)" }, { 2, "Bass (F4)" }, { 3, "Tenor (C4)" }, { 4, "Alto (C3)" },
        { 0, "No Clef" }, { 5, "No Clef" }, { -1, "No Clef" }
    };

    for (auto& [code, name] : clefs)
        EXPECT_EQ (Measure::getClefName (code), name) << code;

    const std::pair<int, const char*> keys[] =
    {
        { 0, "C (Natural)" }, { 0x10, "Am (Natural)" }, { 2, "D (##)" }, { 0x12, "Bm (##)" },
        { 7, "C# (#######)" }, { 8, "F (b)" }, { 14, "Cb (bbbbbbb)" }, { 0x1e, "Abm (bbbbbbb)" },
        { 15, "" }, { 0x1f, "" }, { -1, "" }
    };

    for (auto& [code, name] : keys)
        EXPECT_EQ (Measure::getKeySignatureName (code), name) << code;
}

TEST_F (BarFixture, CopyingMeasuresAndBeats)
{
    auto source = readBar (R"(<Bar><KeySign value="3"/><Beat duration="8"><Chord name="Am" num_strings="6" str1="0"/><Text value="hi"/><Note fret="2" string="3"/></Beat><Beat/><Beats/></Bar>)");
    auto target = readBar (R"(<Bar><Beat/><Beat/><Beat/><Beats/></Bar>)");

    source->copyTo (factory, *target);
    ASSERT_EQ (target->getNumBeats(), 2);
    EXPECT_EQ (target->getKeySignature(), 3);

    auto& copied = *target->getBeats()[0];
    EXPECT_NE (&copied, source->getBeats()[0].get());
    EXPECT_EQ (copied.getMeasure(), target.get());
    EXPECT_EQ (copied.getChord()->getName(), "Am");
    EXPECT_EQ (copied.getChord()->getBeat(), &copied);
    EXPECT_EQ (copied.getText()->getText(), "hi");
    EXPECT_EQ (copied.getText()->getBeat(), &copied);
    EXPECT_EQ (copied.getVoice()->getBeat(), &copied);
    EXPECT_EQ (copied.getVoice()->getNotes()[0]->getFret(), 2);
    EXPECT_EQ (copied.getShared().get(), &copied);

    auto detached = factory.createBeat();
    EXPECT_EQ (detached->getShared(), nullptr);

    copied.removeChord();
    EXPECT_EQ (copied.getChord(), nullptr);
}

// A note from the factory comes with its own effect, which lives as long as the note; a clone
// fills in the effect it came with. A beat's stroke is its own too, copied by a clone.
TEST_F (BarFixture, NotesAndBeatsOwnTheirEffectAndStroke)
{
    auto beat = beatWithNote (5, 2);
    beat->getStroke().setDirection (Stroke::down);
    beat->getStroke().setValue (16);
    auto note = beat->getVoice()->getNotes()[0];
    note->getEffect().setSlide (true);
    note->getEffect().setGrace (factory.createEffectGrace());
    note->getEffect().setStaccato (true);
    ASSERT_NE (note->getEffectPtr(), nullptr);
    EXPECT_EQ (note->getEffectPtr(), &note->getEffect());

    auto copy = note->clone (factory);
    ASSERT_NE (copy->getEffectPtr(), nullptr);
    EXPECT_NE (&copy->getEffect(), &note->getEffect());
    EXPECT_TRUE (copy->getEffect().isSlide() && copy->getEffect().isStaccato());
    ASSERT_NE (copy->getEffect().getGrace(), nullptr);
    EXPECT_NE (copy->getEffect().getGrace(), note->getEffect().getGrace());
    EXPECT_TRUE (copy->getEffect().hasSubEffect());

    // The copy's effect stays usable after the original and its beat are gone.
    beat.reset();
    note.reset();
    track->removeMeasure (track->getNumMeasures() - 1);
    copy->getEffect().setSlide (false);
    EXPECT_FALSE (copy->getEffect().isSlide());

    auto strummed = beatWithNote (3, 1);
    strummed->getStroke().setDirection (Stroke::up);
    strummed->getStroke().setValue (8);
    auto strumCopy = strummed->clone (factory);
    EXPECT_EQ (strumCopy->getStroke().getDirection(), (int) Stroke::up);
    EXPECT_EQ (strumCopy->getStroke().getValue(), 8);
    EXPECT_NE (&strumCopy->getStroke(), &strummed->getStroke());

    auto fresh = factory.createBeat();
    EXPECT_EQ (fresh->getStroke().getDirection(), (int) Stroke::none);
    EXPECT_EQ (fresh->getStroke().getValue(), 4);
}

