#include "commands/edit/EditFixture.h"
#include "score/model/SongEquality.h"

#include "commands/edit/BeatToggleAccentedAction.h"
#include "commands/edit/BeatToggleHAccentedAction.h"
#include "commands/edit/ChangeChordAction.h"
#include "commands/edit/ChangeDivisionTypeAction.h"
#include "commands/edit/ChangeDottedAction.h"
#include "commands/edit/ChangeDoubleDottedAction.h"
#include "commands/edit/ChangeDownstrokeAction.h"
#include "commands/edit/ChangeDurationAction.h"
#include "commands/edit/ChangeDurationActionEighth.h"
#include "commands/edit/ChangeDurationActionQuarter.h"
#include "commands/edit/ChangeDynamicAction.h"
#include "commands/edit/ChangeDynamicActionFortissimo.h"
#include "commands/edit/ChangeTextAction.h"
#include "commands/edit/ChangeUpstrokeAction.h"
#include "commands/edit/ClearBeatAction.h"
#include "commands/edit/MoveBeatsLeftAction.h"
#include "commands/edit/MoveBeatsRightAction.h"
#include "commands/edit/ToggleDownPickAction.h"
#include "commands/edit/ToggleUpPickAction.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"
#include "score/model/Chord.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Stroke.h"
#include "score/model/Voice.h"

namespace pvl::test
{
    namespace
    {
        using ContextMaker = std::function<std::shared_ptr<ActionContextBase>()>;

        struct NamedContext
        {
            const char* name;
            ContextMaker make;
        };

        std::vector<NamedContext> beatCommandContexts()
        {
            return {
                { "duration",     [] { return ChangeDurationAction::makeContext (8); } },
                { "dotted",       [] { return ChangeDottedAction::makeContext(); } },
                { "double dot",   [] { return ChangeDoubleDottedAction::makeContext(); } },
                { "tuplet",       [] { return ChangeDivisionTypeAction::makeContext (3, 2); } },
                { "dynamic",      [] { return ChangeDynamicAction::makeContext (111); } },
                { "accent",       [] { return BeatToggleAccentedAction::makeContext(); } },
                { "heavy accent", [] { return BeatToggleHAccentedAction::makeContext(); } },
                { "text",         [] { return ChangeTextAction::makeContext ("x", false); } },
                { "chord",        [] { return ChangeChordAction::makeContext (nullptr, true); } },
                { "stroke",       [] { return ChangeDownstrokeAction::makeContext (8, -1); } },
                { "pick down",    [] { return ToggleDownPickAction::makeContext(); } },
                { "pick up",      [] { return ToggleUpPickAction::makeContext(); } },
                { "clear",        [] { return ClearBeatAction::makeContext(); } },
                { "move left",    [] { return MoveBeatsLeftAction::makeContext(); } },
                { "move right",   [] { return MoveBeatsRightAction::makeContext(); } },
            };
        }

        int velocityOf (const std::shared_ptr<Beat>& b)     { return b->getVoice()->getVelocity(); }
    }

    using BeatCommands = EditFixture;

    // On an empty place every beat command refuses: no history entry, the song and the
    // modified flag stay as they were.
    TEST_F (BeatCommands, EveryBeatCommandRefusesWithoutABeat)
    {
        measure (1, 2)->clearBeats();
        place (1, 2, 0);
        ASSERT_EQ (doc->getCaret()->getBeat(), nullptr);

        for (auto& c : beatCommandContexts())
        {
            SCOPED_TRACE (c.name);
            expectRefused (c.make());
        }
    }

    TEST_F (BeatCommands, DurationChangesTheBeatAndUndoes)
    {
        place (1, 1, 1);
        runAndCheckUndo (ChangeDurationActionEighth::makeContext());
        EXPECT_EQ (beat (1, 1, 1)->getDuration().getValue(), 8);
        EXPECT_EQ (doc->getCaret()->getCurrentDuration().getValue(), 8);
        EXPECT_EQ (manager->getHistory().back()->getActionId(), ChangeDurationAction::actionId);

        // A plain quarter whose value the caret shows is left alone.
        place (1, 2, 0);
        doc->getCaret()->getCurrentDuration() = Duration (4);
        expectRefused (ChangeDurationActionQuarter::makeContext());
    }

    TEST_F (BeatCommands, LengtheningTheLastBeatOfAFullMeasureStillRecords)
    {
        place (1, 1, 3);
        const auto before = copySong();
        const auto result = runAndCheckUndo (ChangeDurationAction::makeContext (2));
        EXPECT_EQ (beat (1, 1, 3)->getDuration().getValue(), 4);
        EXPECT_EQ (doc->getCaret()->getCurrentDuration().getValue(), 2);
        undo();
        EXPECT_TRUE (songsEqual (*doc->getSong(), *before));
    }

    TEST_F (BeatCommands, DotsToggleAndExcludeEachOther)
    {
        // Shorten the first beat so that a dot fits.
        place (1, 1, 0);
        ASSERT_TRUE (run (ChangeDurationAction::makeContext (8)));

        runAndCheckUndo (ChangeDottedAction::makeContext());
        EXPECT_TRUE (beat (1, 1, 0)->getDuration().isDotted());
        runAndCheckUndo (ChangeDoubleDottedAction::makeContext());
        EXPECT_FALSE (beat (1, 1, 0)->getDuration().isDotted());
        EXPECT_TRUE (beat (1, 1, 0)->getDuration().isDoubleDotted());
        runAndCheckUndo (ChangeDottedAction::makeContext());
        EXPECT_TRUE (beat (1, 1, 0)->getDuration().isDotted());
        EXPECT_FALSE (beat (1, 1, 0)->getDuration().isDoubleDotted());

        doc->getCaret()->getCurrentDuration() = Duration (1);
        expectRefused (ChangeDottedAction::makeContext());
        expectRefused (ChangeDoubleDottedAction::makeContext());
    }

    TEST_F (BeatCommands, TupletsOutsideTheTableBecomeTriplets)
    {
        place (1, 1, 0);
        runAndCheckUndo (ChangeDivisionTypeAction::makeContext (4, 3));
        EXPECT_TRUE (doc->getCaret()->getCurrentDuration().getDivisionType().equals (DivisionType (3, 2)));
        EXPECT_TRUE (beat (1, 1, 0)->getDuration().getDivisionType().equals (DivisionType (3, 2)));

        expectRefused (ChangeDivisionTypeAction::makeContext (3, 2));
        runAndCheckUndo (ChangeDivisionTypeAction::makeContext (1, 1));
        EXPECT_TRUE (beat (1, 1, 0)->getDuration().getDivisionType().isNormal());
    }

    // ff on the first of four mf beats before a p: the four change, across the bar line.
    TEST_F (BeatCommands, DynamicRunStopsAtTheNextDifferentDynamic)
    {
        beat (1, 2, 2)->getVoice()->setVelocity (47);
        place (1, 1, 2);

        runAndCheckUndo (ChangeDynamicActionFortissimo::makeContext());
        const std::vector<std::tuple<int, int, int>> expected {
            { 1, 0, 79 }, { 1, 1, 79 }, { 1, 2, 111 }, { 1, 3, 111 }, { 2, 0, 111 }, { 2, 1, 111 }, { 2, 2, 47 }, { 2, 3, 79 } };

        for (auto [m, b, v] : expected)
            EXPECT_EQ (velocityOf (beat (1, m, b)), v) << "measure " << m << " beat " << b;

        EXPECT_EQ (velocityOf (beat (2, 1, 2)), 79);      // other tracks keep theirs
        EXPECT_EQ (doc->getCaret()->getVelocity(), 111);
        EXPECT_EQ (manager->getHistory().back()->getActionId(), ChangeDynamicAction::actionId);

        expectRefused (ChangeDynamicAction::makeContext (111));
    }

    TEST_F (BeatCommands, DynamicsAreClamped)
    {
        const std::vector<std::pair<int, int>> cases { { 200, 127 }, { 3, 15 }, { 63, 63 } };

        for (auto [given, stored] : cases)
        {
            makeScore (2, 1);
            place (1, 1, 0);
            ASSERT_TRUE (run (ChangeDynamicAction::makeContext (given)));
            EXPECT_EQ (velocityOf (beat (1, 1, 0)), stored);
        }
    }

    TEST_F (BeatCommands, AccentTogglesReadAnyNote)
    {
        auto& factory = doc->getSongFactory();
        auto voice = beat (1, 1, 0)->getVoice();

        for (int s = 2; s <= 3; ++s)
        {
            auto note = factory.createNote();
            note->setString (s);
            note->setFret (3);
            voice->addNote (note);
        }

        voice->getNotes()[1]->getEffect().setAccentuatedNote (true);
        place (1, 1, 0);

        // One accented note of three: the toggle clears it and accents nothing.
        runAndCheckUndo (BeatToggleAccentedAction::makeContext());
        EXPECT_FALSE (beat (1, 1, 0)->getVoice()->hasAccent());

        runAndCheckUndo (BeatToggleAccentedAction::makeContext());
        EXPECT_EQ (beat (1, 1, 0)->getVoice()->getNotes().size(), 3u);

        for (auto& n : beat (1, 1, 0)->getVoice()->getNotes())
            EXPECT_TRUE (n->getEffect().isAccentuatedNote());

        // The heavy accent replaces the accent.
        runAndCheckUndo (BeatToggleHAccentedAction::makeContext());

        for (auto& n : beat (1, 1, 0)->getVoice()->getNotes())
        {
            EXPECT_TRUE (n->getEffect().isHeavyAccentuatedNote());
            EXPECT_FALSE (n->getEffect().isAccentuatedNote());
        }

        // A rest has nothing to accent.
        place (1, 2, 0);
        ASSERT_TRUE (run (ClearBeatAction::makeContext()));
        expectRefused (BeatToggleAccentedAction::makeContext());
    }

    TEST_F (BeatCommands, TextSetReplacedAndRemoved)
    {
        place (1, 1, 1);
        expectRefused (ChangeTextAction::makeContext ({}, true));
        runAndCheckUndo (ChangeTextAction::makeContext ("Intro", false));
        EXPECT_EQ (beat (1, 1, 1)->getText()->getText(), "Intro");
        expectRefused (ChangeTextAction::makeContext ("Intro", false));
        runAndCheckUndo (ChangeTextAction::makeContext ("Verse", false));
        EXPECT_EQ (beat (1, 1, 1)->getText()->getText(), "Verse");
        runAndCheckUndo (ChangeTextAction::makeContext ({}, false));
        EXPECT_EQ (beat (1, 1, 1)->getText(), nullptr);
    }

    TEST_F (BeatCommands, ChordReplacesTheNotesWithItsFingering)
    {
        auto& factory = doc->getSongFactory();
        auto chord = factory.createChord (6);
        const int frets[] { 0, 1, 0, 2, 3, -1 };

        for (int i = 0; i < 6; ++i)
            chord->setFret (i, frets[i]);

        place (1, 1, 0);
        runAndCheckUndo (ChangeChordAction::makeContext (chord, false));
        auto b = beat (1, 1, 0);
        ASSERT_NE (b->getChord(), nullptr);
        EXPECT_EQ (b->getChord()->getFret (3), 2);
        ASSERT_EQ (b->getVoice()->getNumNotes(), 5);

        for (auto& n : b->getVoice()->getNotes())
            EXPECT_EQ (n->getFret(), frets[n->getString() - 1]);

        // A chord with no played string removes the chord; a second time finds nothing.
        auto silent = factory.createChord (6);

        for (int i = 0; i < 6; ++i)
            silent->setFret (i, -1);

        runAndCheckUndo (ChangeChordAction::makeContext (silent, false));
        EXPECT_EQ (beat (1, 1, 0)->getChord(), nullptr);
        expectRefused (ChangeChordAction::makeContext (nullptr, true));
    }

    TEST_F (BeatCommands, StrokesAndPickMarks)
    {
        place (1, 1, 0);
        // The up-stroke command's own context is refused; the dialog's choice runs as the
        // down-stroke command with an up direction.
        expectRefused (ChangeUpstrokeAction::makeContext (-1, -1));
        runAndCheckUndo (ChangeDownstrokeAction::makeContext (16, 1));
        EXPECT_EQ (beat (1, 1, 0)->getStroke().getDirection(), 1);
        EXPECT_EQ (beat (1, 1, 0)->getStroke().getValue(), 16);
        EXPECT_EQ (manager->getHistory().back()->getActionId(), ChangeDownstrokeAction::actionId);

        const std::vector<std::tuple<std::function<std::shared_ptr<ActionContextBase>()>, int>> picks {
            { [] { return ToggleUpPickAction::makeContext(); }, 1 },
            { [] { return ToggleDownPickAction::makeContext(); }, 2 },
            { [] { return ToggleDownPickAction::makeContext(); }, 0 },
            { [] { return ToggleDownPickAction::makeContext(); }, 2 },
            { [] { return ToggleUpPickAction::makeContext(); }, 1 },
            { [] { return ToggleUpPickAction::makeContext(); }, 0 },
        };

        for (auto& [make, expected] : picks)
        {
            runAndCheckUndo (make());
            EXPECT_EQ (beat (1, 1, 0)->getPickStroke(), expected);
        }
    }

    TEST_F (BeatCommands, ClearBeatLeavesARestOfTheSameLength)
    {
        auto& factory = doc->getSongFactory();
        place (1, 1, 1);
        ASSERT_TRUE (run (ChangeDownstrokeAction::makeContext (8, 1)));
        ASSERT_TRUE (run (ChangeTextAction::makeContext ("t", false)));
        auto chord = factory.createChord (6);
        chord->setFret (0, 3);
        ASSERT_TRUE (run (ChangeChordAction::makeContext (chord, false)));
        ASSERT_TRUE (run (ChangeDynamicAction::makeContext (31)));

        runAndCheckUndo (ClearBeatAction::makeContext());
        auto b = beat (1, 1, 1);
        EXPECT_TRUE (b->isRestBeat());
        EXPECT_EQ (b->getStroke().getDirection(), 0);
        EXPECT_EQ (b->getText(), nullptr);
        EXPECT_EQ (b->getChord(), nullptr);
        EXPECT_EQ (b->getDuration().getValue(), 4);
        EXPECT_EQ (b->getVoice()->getVelocity(), 31);

        expectRefused (ClearBeatAction::makeContext());
    }

    TEST_F (BeatCommands, MovingBeatsShiftsTheRestOfTheTrack)
    {
        // Right from the first beat: everything one quarter later, the last crossing the bar.
        place (1, 1, 0);
        runAndCheckUndo (MoveBeatsRightAction::makeContext());
        auto second = measure (1, 2);
        const auto start2 = second->getHeader()->getStart();
        bool sawMeasureOneNoteInTwo = false;

        for (auto& b : second->getBeats())
            for (auto& n : b->getVoice()->getNotes())
                if (b->getStart() == start2 && n->getFret() == 1)
                    sawMeasureOneNoteInTwo = true;

        EXPECT_TRUE (sawMeasureOneNoteInTwo);
        EXPECT_EQ (measure (2, 1)->getNumBeats(), 4);       // the other track keeps its beats

        // Left from the second quarter of a fresh score: it goes, the rest closes up.
        makeScore (3, 1);
        beat (1, 1, 1)->getVoice()->getNotes()[0]->setFret (9);
        place (1, 1, 1);
        runAndCheckUndo (MoveBeatsLeftAction::makeContext());
        const auto start1 = measure (1, 1)->getHeader()->getStart();
        auto atSecondQuarter = beat (1, 1, 1);
        ASSERT_NE (atSecondQuarter, nullptr);
        EXPECT_EQ (atSecondQuarter->getStart(), start1 + 960);
        EXPECT_NE (atSecondQuarter->getVoice()->getNotes()[0]->getFret(), 9);
    }

    // A sounding beat pushed past the last bar line grows the song for every track; a rest is dropped.
    TEST_F (BeatCommands, MovingASoundingBeatPastTheEndGrowsTheSongInOneStep)
    {
        makeScore (2, 2);
        const auto headers = [this] { return doc->getSong()->countMeasureHeaders(); };
        const int entries = historySize();
        beat (1, 2, 3)->getVoice()->getNotes()[0]->setFret (11);
        place (1, 2, 0);

        runAndCheckUndo (MoveBeatsRightAction::makeContext());
        EXPECT_EQ (historySize(), entries + 1);
        ASSERT_EQ (headers(), 3);
        ASSERT_NE (measure (2, 3), nullptr);
        auto moved = beat (1, 3, 0);
        ASSERT_NE (moved, nullptr);
        EXPECT_EQ (moved->getStart(), measure (1, 3)->getHeader()->getStart());
        EXPECT_EQ (moved->getVoice()->getNotes()[0]->getFret(), 11);
        EXPECT_EQ (measure (2, 2)->getNumBeats(), 4);

        ASSERT_TRUE (undo());
        EXPECT_EQ (headers(), 2);
        EXPECT_EQ (measure (2, 3), nullptr);
        ASSERT_TRUE (redo());
        EXPECT_EQ (headers(), 3);

        // A rest pushed over the end is dropped: the song keeps its length.
        makeScore (2, 1);
        place (1, 2, 3);
        ASSERT_TRUE (run (ClearBeatAction::makeContext()));
        ASSERT_TRUE (beat (1, 2, 3)->isRestBeat());
        place (1, 2, 0);
        ASSERT_TRUE (run (MoveBeatsRightAction::makeContext()));
        EXPECT_EQ (headers(), 2);
    }

    // The undo of a move gives the whole track back, and the caret goes back too.
    TEST_F (BeatCommands, UndoRestoresTheCaret)
    {
        place (1, 2, 2);
        const auto tick = doc->getCaret()->getTick();
        ASSERT_TRUE (run (MoveBeatsLeftAction::makeContext()));
        place (2, 4, 0);
        ASSERT_TRUE (undo());
        EXPECT_EQ (doc->getCaret()->getTick(), tick);
        EXPECT_EQ (doc->getCaret()->getTrack()->getNumber(), 1);
    }
}
