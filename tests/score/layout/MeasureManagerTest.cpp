#include "LayoutTestUtils.h"

#include "score/model/Chord.h"
#include "score/model/InstrString.h"
#include "score/model/ScoreText.h"
#include "score/model/Stroke.h"
#include "score/model/Velocities.h"

using namespace pvl;
using namespace pvl::test;

namespace pvl::test
{
    /** A guitar track in standard tuning (E4 B3 G3 D3 A2 E2) over two 4/4 measures. */
    struct MeasureEdits : public ::testing::Test, public EditFixture
    {
        MeasureEdits()
        {
            addTrack();
            addMeasures (2);
            m = measure (1);
            start = m->getHeader()->getStart();
        }

        std::shared_ptr<Note> noteOf (const std::shared_ptr<Beat>& beat, size_t index = 0)
        {
            return beat->getVoice()->getNotes()[index];
        }

        std::shared_ptr<Note> pitchNote (int pitch, bool tied = false)
        {
            auto note = factory->createNote();
            note->setFret (pitch);
            note->setString (0);
            note->setTied (tied);
            return note;
        }

        Measure* m = nullptr;
        juce::int64 start = 0;
    };
}

//==============================================================================
TEST_F (MeasureEdits, MovingTheOnlyVoiceTakesTextChordAndStrokeAlong)
{
    auto source = addBeat (m, 0, quarter(), { { 3, 2 } });
    auto target = addBeat (m, 960, quarter());
    auto chord = factory->createChord (6);
    source->setChord (chord);
    source->setText (factory->createScoreText ("intro"));
    source->getStroke().setDirection (Stroke::down);
    source->getStroke().setValue (16);
    auto voice = source->getSharedVoice();

    measures().moveVoiceToBeat (voice, source);
    EXPECT_EQ (m->getNumBeats(), 2);
    EXPECT_EQ (source->getSharedVoice(), voice);

    measures().moveVoiceToBeat (voice, target);
    EXPECT_EQ (m->getNumBeats(), 1);
    EXPECT_EQ (source->getMeasure(), nullptr);
    EXPECT_TRUE (source->getVoice()->isEmpty());
    EXPECT_EQ (target->getSharedVoice(), voice);
    EXPECT_EQ (voice->getBeat(), target.get());
    EXPECT_EQ (target->getChord(), chord);
    EXPECT_EQ (chord->getBeat(), target.get());
    ASSERT_NE (target->getText(), nullptr);
    EXPECT_EQ (target->getText()->getText(), "intro");
    EXPECT_EQ (target->getText()->getBeat(), target.get());
    EXPECT_EQ (target->getStroke().getDirection(), Stroke::down);
    EXPECT_EQ (target->getStroke().getValue(), 16);
    EXPECT_EQ (source->getStroke().getDirection(), Stroke::none);
}

TEST_F (MeasureEdits, ShiftingAVoiceReusesABeatThereOrAppendsOne)
{
    auto first = addBeat (m, 0, quarter(), { { 0, 1 } });
    auto second = addBeat (m, 960, quarter());
    m->sortBeats();
    auto voice = first->getSharedVoice();

    measures().shiftVoice (voice, 960);
    EXPECT_EQ (second->getSharedVoice(), voice);
    EXPECT_EQ (m->getNumBeats(), 1);
    EXPECT_TRUE (m->areBeatsSorted());

    measures().shiftVoice (voice, 1440);
    EXPECT_EQ (m->getNumBeats(), 1);
    EXPECT_EQ (m->getBeats().back()->getStart(), start + 2400);
    EXPECT_FALSE (m->areBeatsSorted());
}

TEST_F (MeasureEdits, ShiftingVoicesNeverLandsOneOnAnother)
{
    auto a = addBeat (m, 0, quarter(), { { 0, 1 } });
    auto b = addBeat (m, 960, quarter(), { { 1, 1 } });
    const VoiceList voices { a->getSharedVoice(), b->getSharedVoice() };

    measures().shiftVoices (voices, 960);
    EXPECT_EQ (describe (m), "960:960[0/1] 1920:960[1/1]");

    measures().shiftVoices (voices, -960);
    EXPECT_EQ (describe (m), "0:960[0/1] 960:960[1/1]");
}

TEST_F (MeasureEdits, RemovingTheFirstNoteOfATieUntiesTheSecond)
{
    auto first = addBeat (m, 0, quarter(), { { 5, 2 } });
    auto second = addBeat (m, 960, quarter(), { { 5, 2 } }, true);

    EXPECT_EQ (measures().findTiedContinuation (*noteOf (first)), noteOf (second));
    measures().removeNote (noteOf (first), false);

    EXPECT_EQ (describe (m), "0:960r 960:960[5/2]");
}

TEST_F (MeasureEdits, RemovingTheLastNoteClearsStrokeAndChordOnlyWhenAsked)
{
    for (bool clearIfRest : { false, true })
    {
        SCOPED_TRACE (clearIfRest);
        measures().detachAllBeats (*m);
        auto beat = addBeat (m, 0, quarter(), { { 5, 2 } });
        beat->setChord (factory->createChord (6));
        beat->getStroke().setDirection (Stroke::up);

        measures().removeNote (noteOf (beat), clearIfRest);

        EXPECT_EQ (beat->getVoice()->getNumNotes(), 0);
        EXPECT_EQ (beat->getChord() == nullptr, clearIfRest);
        EXPECT_EQ (beat->getStroke().getDirection(), clearIfRest ? Stroke::none : Stroke::up);
    }
}

TEST_F (MeasureEdits, AddingANoteKeepsTheDurationWhenTheLongerOneCannotFit)
{
    fillWithNotes (m, { quarter(), quarter(), quarter(), quarter() });
    auto beat = m->getBeats().front();

    auto note = factory->createNote();
    note->setFret (7);
    note->setString (3);
    measures().addNoteToBeat (beat, note, half(), 0);
    EXPECT_EQ (describe (m), "0:960[0/1,7/3] 960:960[1/1] 1920:960[2/1] 2880:960[3/1]");

    auto replacement = factory->createNote();
    replacement->setFret (9);
    replacement->setString (1);
    measures().addNoteAt (m, start + 960, replacement, quarter(), 0);
    EXPECT_EQ (describe (m), "0:960[0/1,7/3] 960:960[9/1] 1920:960[2/1] 2880:960[3/1]");
    expectSound (true);
}

TEST_F (MeasureEdits, LookupsFollowStartOrderWhateverTheListOrder)
{
    auto late = addBeat (m, 1920, quarter(), { { 2, 1 } });
    auto early = addBeat (m, 960, quarter(), { { 1, 1 } });
    auto twin = addBeat (m, 960, eighth(), { { 3, 1 } });
    auto empty = addBeat (m, 2880, quarter());
    empty->getVoice()->setEmpty (true);
    auto& beats = m->getBeats();

    EXPECT_EQ (getEarliestBeat (beats), early);
    EXPECT_EQ (measures().getLatestBeat (beats), empty);
    EXPECT_EQ (measures().getNextBeat (beats, early.get()), late);
    EXPECT_EQ (measures().getLatestBeatBefore (beats, late.get()), early);
    EXPECT_EQ (measures().getLastVoice (beats, 0), late->getSharedVoice());
    EXPECT_EQ (measures().getNextVoice (beats, late.get(), 0), nullptr);
    EXPECT_EQ (measures().getVoiceAtTick (m, start + 2900, 0), nullptr);
    EXPECT_EQ (measures().findBeatAtTick (m, start + 1000), early);
    EXPECT_EQ (measures().findBeatAtTick (m, start + 2900), nullptr);
    EXPECT_EQ (measures().getVelocityAt (m, start + 100), Velocities::defaultVelocity);
    EXPECT_EQ (measures().findBeatInTrack (&track(), start + 1920), late);
}

//==============================================================================
TEST_F (MeasureEdits, DurationChanges)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<Duration, bool>> beats;   // value, sounding
        Duration newDuration;
        bool tryMove;
        bool expectSet;
        std::string expected;
    };

    const Case cases[] =
    {
        { "lengthening into a sounding beat without moving is refused",
          { { quarter(), true }, { quarter(), true }, { half(), false } }, half(), false, false,
          "0:960[0/1] 960:960[1/1] 1920:1920r" },
        { "moving pushes the sounding beat into the rests after it",
          { { quarter(), true }, { quarter(), true }, { quarter(), false }, { quarter(), false } }, half(), true, true,
          "0:1920[0/1] 1920:960[1/1] 2880:960r" },
        { "moving is refused when the rests cannot take the overlap",
          { { quarter(), true }, { quarter(), true }, { quarter(), true }, { eighth(), false }, { eighth(), true } },
          half(), true, false,
          "0:960[0/1] 960:960[1/1] 1920:960[2/1] 2880:480r 3360:480[4/1]" },
        { "shortening leaves rests of the new value right after it",
          { { half(), true }, { half(), false } }, quarter(), false, true,
          "0:960[0/1] 960:960r 1920:960r 2880:960r" },
        { "a longer value absorbs the rests that follow",
          { { quarter(), true }, { quarter(), false }, { half(), false } }, dotted (Duration::quarter), false, true,
          "0:1440[0/1] 1440:1440r 2880:480r 3360:480r" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        measures().detachAllBeats (*m);
        juce::int64 offset = 0;
        int fret = 0;

        for (auto& [duration, sounding] : c.beats)
        {
            addBeat (m, offset, duration, sounding ? std::vector<FretString> { { fret, 1 } } : std::vector<FretString>{});
            offset += duration.getTicks();
            ++fret;
        }

        auto edited = m->getBeats().front();
        EXPECT_EQ (measures().setBeatDuration (m, edited, c.newDuration, 0, c.tryMove), c.expectSet);
        EXPECT_EQ (describe (m), c.expected);
        expectSound (true);
    }
}

TEST_F (MeasureEdits, AnEmptyVoiceMayPassTheNextVoiceByLessThanTheTolerance)
{
    for (auto [nextOffset, fits] : { std::pair { 951, true }, std::pair { 950, false } })
    {
        SCOPED_TRACE (nextOffset);
        measures().detachAllBeats (*m);
        auto beat = addBeat (m, 0, eighth());
        beat->getVoice()->setEmpty (true);
        addBeat (m, nextOffset, eighth(), { { 0, 1 } });

        auto d = quarter();
        EXPECT_EQ (measures().fitBeatDuration (m, beat, 0, d, false, false), fits);
    }
}

TEST_F (MeasureEdits, RestsFillWhatNoteValuesCanFill)
{
    measures().fillRests (m, start, 1000, 0);
    EXPECT_EQ (describe (m), "0:960r 960:40r");

    measures().detachAllBeats (*m);
    measures().fillRests (m, start, 39, 0);
    EXPECT_EQ (m->getNumBeats(), 0);
}

TEST_F (MeasureEdits, RestsSnapForwardToTheBeatUnit)
{
    auto header = m->getHeader();
    EXPECT_EQ (measures().snapToBeatUnit (m, 1430), 1430);

    header->getTimeSignature().setNumerator (6);
    header->getTimeSignature().getDenominator().setValue (Duration::eighth);
    EXPECT_EQ (measures().snapToBeatUnit (m, 1430), 1440);
    EXPECT_EQ (measures().snapToBeatUnit (m, 1390), 1390);

    // The reach is the smallest step, exclusive; a tick on a boundary stays.
    EXPECT_EQ (measures().snapToBeatUnit (m, 1401), 1440);
    EXPECT_EQ (measures().snapToBeatUnit (m, 1400), 1400);
    EXPECT_EQ (measures().snapToBeatUnit (m, 2880), 2880);
}

TEST_F (MeasureEdits, AnEmptyMeasureTakesTheDynamicOfThePreviousOne)
{
    auto loud = addBeat (m, 0, whole(), { { 0, 1 } });
    loud->getVoice()->setVelocity (95);
    auto* next = measure (2);

    measures().fillMeasureGaps (next, m);

    EXPECT_EQ (describe (next), "0:3840r");
    EXPECT_EQ (next->getBeats().front()->getVoice()->getVelocity(), 95);

    measures().detachAllBeats (*next);
    measures().fillMeasureGaps (next, nullptr);
    EXPECT_EQ (next->getBeats().front()->getVoice()->getVelocity(), Velocities::defaultVelocity);
}

TEST_F (MeasureEdits, RelocationDropsTrailingRestsUnlessTheSongMayGrow)
{
    auto* last = measure (2);
    addBeat (last, 3840, quarter());
    measures().relocateBeats (last, false);
    EXPECT_EQ (song->countMeasureHeaders(), 2);
    EXPECT_EQ (last->getNumBeats(), 0);

    addBeat (last, 3840, quarter(), { { 2, 2 } });
    measures().relocateBeats (last, false);
    EXPECT_EQ (song->countMeasureHeaders(), 3);
    EXPECT_EQ (describe (measure (3)), "0:960[2/2]");

    auto early = factory->createBeat();
    early->setStart (100);
    early->getVoice()->setEmpty (false);
    measures().relocateBeat (early, &track(), true);
    EXPECT_EQ (early->getMeasure(), nullptr);
    expectSound();
}

TEST_F (MeasureEdits, OverlapsAreMergedOrCut)
{
    struct Case
    {
        const char* name;
        std::vector<std::tuple<juce::int64, Duration, std::vector<FretString>>> beats;
        std::string expected;
    };

    const Case cases[] =
    {
        { "beats 30 ticks apart merge into the first",
          { { 0, quarter(), { { 0, 1 } } }, { 30, quarter(), { { 2, 3 } } } }, "0:960[0/1,2/3]" },
        { "a rest inside the previous beat goes",
          { { 0, half(), { { 0, 1 } } }, { 960, quarter(), {} } }, "0:1920[0/1]" },
        { "a sounding beat inside the previous one cuts it",
          { { 0, half(), { { 0, 1 } } }, { 960, quarter(), { { 1, 2 } } } }, "0:960[0/1] 960:960[1/2]" },
        { "a sounding beat past the measure end is cut at it",
          { { 2880, half(), { { 1, 1 } } } }, "2880:960[1/1]" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        measures().detachAllBeats (*m);

        for (auto& [offset, duration, notes] : c.beats)
            addBeat (m, offset, duration, notes);

        measures().resolveOverlaps (m);
        EXPECT_EQ (describe (m), c.expected);
    }
}

TEST_F (MeasureEdits, ShiftingVoicesInsideTheMeasure)
{
    auto setUp = [this] (bool leadingRest)
    {
        measures().detachAllBeats (*m);
        addBeat (m, 0, quarter(), leadingRest ? std::vector<FretString>{} : std::vector<FretString> { { 0, 1 } });
        addBeat (m, 960, quarter(), { { 1, 1 } });
        addBeat (m, 1920, quarter(), { { 2, 1 } });
        addBeat (m, 2880, quarter());
    };

    setUp (true);
    EXPECT_TRUE (measures().shiftVoicesFrom (m, start, -960, 0, quarter()));
    EXPECT_EQ (describe (m), "0:960[1/1] 960:960[2/1] 1920:960r 2880:960r");

    setUp (false);
    EXPECT_FALSE (measures().shiftVoicesFrom (m, start, -480, 0, quarter()));
    EXPECT_EQ (describe (m), "0:960[0/1] 960:960[1/1] 1920:960[2/1] 2880:960r");
    EXPECT_FALSE (measures().shiftVoicesFrom (m, start, 0, 0, quarter()));

    setUp (false);
    EXPECT_TRUE (measures().shiftVoicesFrom (m, start + 960, 960, 0, quarter()));
    EXPECT_EQ (describe (m), "0:960[0/1] 960:960r 1920:960[1/1] 2880:960[2/1]");
}

//==============================================================================
TEST_F (MeasureEdits, InsertingAPitchInsideALongerNoteOfThatPitchEndsTheOldOne)
{
    addBeat (m, 0, whole(), { { 1, 2 } });    // C4 = 60

    auto note = measures().insertNoteByPitch (m, 60, start + 960, 960, 0, 79);

    EXPECT_EQ (describe (m), "0:960[1/2] 960:960[1/2] 1920:960r 2880:960r");
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->getVoice()->getBeat()->getStart(), start + 960);
    EXPECT_FALSE (note->isTied());
}

TEST_F (MeasureEdits, InsertingAPitchBeforeANoteOfThatPitchCutsItsHead)
{
    addBeat (m, 0, half());
    addBeat (m, 1920, half(), { { 1, 2 } });

    measures().insertNoteByPitch (m, 60, start + 960, 1920, 0, 79);

    EXPECT_EQ (describe (m), "0:960r 960:1920[1/2] 2880:960[1/2]");
    expectSound (true);
}

TEST_F (MeasureEdits, ShortSpansAreNotKept)
{
    EXPECT_EQ (measures().insertNoteByPitch (m, 64, start, 59, 0, 79), nullptr);
    EXPECT_EQ (describe (m), "0:3840r");

    auto note = measures().insertNoteByPitch (m, 64, start, 60, 0, 79);
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (describe (m).substr (0, 16), "0:60[0/1] 60:60r");
    expectSound (true);
}

TEST_F (MeasureEdits, APitchEnteredIntoRestsIsSurroundedByRests)
{
    fillWithNotes (m, {});
    measures().fillMeasureGaps (m, nullptr);
    auto note = measures().insertNoteByPitch (m, 67, start + 960, 960, 0, 100);

    EXPECT_EQ (describe (m), "0:960r 960:960[3/1] 1920:960r 2880:960r");
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->getVoice()->getVelocity(), Velocities::snapToDynamic (100));
}

TEST_F (MeasureEdits, StringsGoToTheLowestFretAndRunOut)
{
    auto chord = addBeat (m, 0, half());

    for (int pitch : { 64, 59, 55, 52, 50, 45, 40 })
        chord->getVoice()->addNote (pitchNote (pitch));

    measures().assignStrings (m, 0);

    EXPECT_EQ (describe (m), "0:1920[0/1,0/2,0/3,2/4,5/5,5/6]");
}

TEST_F (MeasureEdits, ATiedNoteKeepsTheStringOfTheNoteItContinues)
{
    auto first = addBeat (m, 0, quarter());
    first->getVoice()->addNote (pitchNote (57));
    auto second = addBeat (m, 960, quarter());
    second->getVoice()->addNote (pitchNote (55));
    second->getVoice()->addNote (pitchNote (57, true));

    measures().assignStrings (m, 0);

    EXPECT_EQ (describe (m), "0:960[2/3] 960:960[~2/3,5/4]");
}

TEST_F (MeasureEdits, APitchBelowEveryStringIsPlayedAnOctaveUp)
{
    auto beat = addBeat (m, 0, whole());
    beat->getVoice()->addNote (pitchNote (30));

    measures().assignStrings (m, 0);

    EXPECT_EQ (describe (m), "0:3840[2/6]");
}

//==============================================================================
TEST_F (MeasureEdits, TransposingKeepsOrChangesStrings)
{
    struct Case
    {
        const char* name;
        std::vector<FretString> notes;
        int semitones;
        bool keepStrings;
        std::string expected;
    };

    const Case cases[] =
    {
        { "a fret in range stays on its string", { { 3, 2 } }, 2, true, "0:3840[5/2]" },
        { "without keeping strings the first further string takes it", { { 3, 6 } }, 2, false, "0:3840[0/5]" },
        { "down the neck a low fret moves to a lower string", { { 1, 1 } }, -3, true, "0:3840[3/2]" },
        { "the note on the target string is pushed along", { { 26, 2 }, { 28, 3 } }, 2, true, "0:3840[23/1,26/2]" },
        { "a pushed note with no place left goes", { { 27, 1 }, { 28, 2 } }, 2, true, "0:3840[25/1]" },
        { "a note above the last fret of the highest string goes", { { 29, 1 } }, 2, true, "0:3840r" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        measures().detachAllBeats (*m);
        auto beat = addBeat (m, 0, whole(), c.notes);
        beat->setChord (factory->createChord (6));
        beat->getStroke().setDirection (Stroke::up);

        measures().transposeMeasure (m, c.semitones, c.keepStrings, false);

        EXPECT_EQ (describe (m), c.expected);
        const bool emptied = beat->getVoice()->getNumNotes() == 0;
        EXPECT_EQ (beat->getChord() == nullptr, emptied);
        EXPECT_EQ (beat->getStroke().getDirection() == Stroke::none, emptied);
    }
}

TEST_F (MeasureEdits, ChordFretsFollowTheNotes)
{
    auto beat = addBeat (m, 0, whole(), { { 28, 3 } });
    auto chord = factory->createChord (6);
    chord->setFret (2, 28);
    chord->setFret (1, 3);
    chord->setFirstFret (3);
    beat->setChord (chord);

    measures().transposeMeasure (m, 2, true, true);

    EXPECT_EQ (chord->getFret (1), 5);
    EXPECT_EQ (chord->getFret (2), Chord::notPlayed);
    EXPECT_EQ (chord->getFret (0), 21);
    EXPECT_EQ (chord->getFirstFret(), -1);
}

TEST_F (MeasureEdits, RetuningMovesOnlyTheStringsThatChanged)
{
    addBeat (m, 0, whole(), { { 5, 1 }, { 5, 3 } });

    measures().retuneMeasure (m, { 0, 0, 2, 0, 0, 0 }, true, false);

    EXPECT_EQ (describe (m), "0:3840[5/1,7/3]");
}

TEST_F (MeasureEdits, SemitoneAndStringMoves)
{
    addBeat (m, 0, quarter(), { { 10, 3 }, { 1, 2 } });
    addBeat (m, 960, quarter(), { { 29, 1 } });

    EXPECT_EQ (measures().moveNoteToString (m, start, 2, -1, true), 0);      // fret -3 on string 1
    EXPECT_EQ (measures().moveNoteToString (m, start, 3, -1, true), 1);      // skips the occupied string 2
    EXPECT_EQ (measures().moveNoteToString (m, start, 3, -1, false), 1);
    EXPECT_EQ (describe (m).substr (0, 15), "0:960[1/1,1/2] ");
    EXPECT_EQ (measures().moveNoteStringUp (*measures().getNoteOnString (m, start, 1), true), 0);

    auto high = measures().getNoteOnString (m, start + 960, 1);
    EXPECT_FALSE (measures().raiseNoteSemitone (*high, true));
    EXPECT_TRUE (measures().lowerNoteSemitone (*high, false));
    EXPECT_EQ (high->getFret(), 28);

    track().setInstrument (0);
    high->setFret (29);
    EXPECT_TRUE (measures().raiseNoteSemitone (*high, false));
    EXPECT_EQ (high->getFret(), 30);
}

TEST_F (MeasureEdits, StringNumbersFromFilesStayInsideTheTrack)
{
    addBeat (m, 0, whole(), { { 5, 9 }, { 3, 0 }, { 2, 2 } });
    auto beyond = measures().getNoteOnString (m, start, 9);
    auto none = measures().getNoteOnString (m, start, 0);

    EXPECT_EQ (measures().getNotePitch (m, *beyond), 5);
    EXPECT_EQ (measures().getNotePitch (m, *none), 3);
    EXPECT_EQ (measures().moveNoteToString (m, start, 9, -1, true), 0);
    EXPECT_EQ (measures().moveNoteToString (m, start, 0, 1, true), 0);

    measures().transposeMeasure (m, 30, true, true);
    measures().retuneMeasure (m, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, true, true);
    measures().retuneMeasure (m, std::vector<int> (12, 3), false, true);

    EXPECT_EQ (beyond->getString(), 9);
    EXPECT_EQ (none->getString(), 0);
}
