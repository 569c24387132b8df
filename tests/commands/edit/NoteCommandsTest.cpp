#include "commands/edit/EditFixture.h"

#include "commands/edit/AddNoteAction.h"
#include "commands/edit/AddNoteByFretAction.h"
#include "commands/edit/ChangeTiedAction.h"
#include "commands/edit/InsertNoteAction.h"
#include "commands/edit/RemoveMeasureAction.h"
#include "commands/edit/RemoveNoteAction.h"
#include "commands/edit/SemitoneDownAction.h"
#include "commands/edit/SemitoneUpAction.h"
#include "commands/edit/StringDownAction.h"
#include "commands/edit/StringUpAction.h"
#include "score/doc/Caret.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl::test
{
    class NoteCommands : public EditFixture
    {
    protected:
        NoteCommands()
        {
            AddNoteByFretBase::setClock ([this] { return now; });
            AddNoteByFretBase::resetEntryMemory();
        }

        ~NoteCommands() override
        {
            AddNoteByFretBase::setClock (nullptr);
            AddNoteByFretBase::resetEntryMemory();
        }

        std::shared_ptr<ActionContextBase> digit (int d)
        {
            auto action = std::dynamic_pointer_cast<AddNoteByFretBase> (manager->findAction (AddNoteByFretAction::firstActionId + d));
            return action->makeContext();
        }

        std::shared_ptr<Note> noteOn (int measureNumber, int beatIndex, int string)
        {
            for (auto& n : beat (1, measureNumber, beatIndex)->getVoice()->getNotes())
                if (n->getString() == string)
                    return n;

            return nullptr;
        }

        juce::int64 now = 100000;
    };

    // The digit keys typed at the given intervals on one place leave these frets.
    TEST_F (NoteCommands, TwoDigitFretsWithinHalfASecond)
    {
        struct Case { std::vector<std::pair<int, int>> keys; std::vector<int> frets; };   // (digit, ms after the previous)
        const std::vector<Case> cases {
            { { { 1, 0 }, { 2, 100 } },            { 1, 12 } },
            { { { 1, 0 }, { 2, 600 } },            { 1, 2 } },
            { { { 1, 0 }, { 2, 500 } },            { 1, 2 } },
            { { { 4, 0 }, { 5, 100 } },            { 4, 5 } },
            { { { 3, 0 }, { 9, 100 } },            { 3, 39 } },
            { { { 1, 0 }, { 2, 100 }, { 3, 100 } }, { 1, 12, 3 } },
        };

        for (auto& c : cases)
        {
            makeScore (2, 1);
            AddNoteByFretBase::resetEntryMemory();
            place (1, 1, 1, 3);

            for (size_t i = 0; i < c.keys.size(); ++i)
            {
                now += c.keys[i].second;
                runAndCheckUndo (digit (c.keys[i].first));
                ASSERT_NE (noteOn (1, 1, 3), nullptr);
                EXPECT_EQ (noteOn (1, 1, 3)->getFret(), c.frets[i]) << "key " << i;
            }

            EXPECT_EQ (historySize(), (int) c.keys.size());
        }
    }

    TEST_F (NoteCommands, FretEntryRefusals)
    {
        place (1, 1, 0, 1);       // the note there has fret 1
        expectRefused (digit (1));

        doc->setViewStyleFlags (0x4);
        place (1, 1, 0, 2);
        expectRefused (digit (5));
        doc->setViewStyleFlags (0xc);

        track (1)->setInstrument (0);
        expectRefused (digit (5));
        track (1)->setInstrument (25);

        track (1)->setLocked (true);
        expectRefused (digit (5));
        track (1)->setLocked (false);

        runAndCheckUndo (digit (5));
        EXPECT_EQ (noteOn (1, 0, 2)->getFret(), 5);
    }

    TEST_F (NoteCommands, AddNoteReplacesTheStringAndInheritsTheAccent)
    {
        auto& factory = doc->getSongFactory();
        auto voice = beat (1, 2, 1)->getSharedVoice();
        voice->getNotes()[0]->getEffect().setAccentuatedNote (true);

        auto make = [&] (int fret, int string)
        {
            auto note = factory.createNote();
            note->setFret (fret);
            note->setString (string);
            return AddNoteAction::makeContext (voice, note, Duration (4), beat (1, 2, 1)->getStart(), 100, false);
        };

        runAndCheckUndo (make (7, 4));
        auto added = noteOn (2, 1, 4);
        ASSERT_NE (added, nullptr);
        EXPECT_TRUE (added->getEffect().isAccentuatedNote());
        EXPECT_EQ (beat (1, 2, 1)->getVoice()->getVelocity(), 95);     // snapped to f

        voice = beat (1, 2, 1)->getSharedVoice();
        voice->getNotes()[0]->getEffect().setHeavyAccentuatedNote (true);
        runAndCheckUndo (make (9, 4));
        EXPECT_EQ (beat (1, 2, 1)->getVoice()->getNumNotes(), 2);      // replaced, not added
        EXPECT_EQ (noteOn (2, 1, 4)->getFret(), 9);
        EXPECT_TRUE (noteOn (2, 1, 4)->getEffect().isHeavyAccentuatedNote());
        EXPECT_EQ (doc->getCaret()->getStringNumber(), 4);
    }

    // The record holds the measure the note goes into, not the caret's.
    TEST_F (NoteCommands, AddAndInsertRecordTheMeasureTheyChange)
    {
        auto& factory = doc->getSongFactory();
        place (2, 4, 0);
        auto note = factory.createNote();
        note->setFret (3);
        note->setString (5);
        runAndCheckUndo (AddNoteAction::makeContext (beat (1, 2, 0)->getSharedVoice(), note, Duration (4),
                                                     beat (1, 2, 0)->getStart(), 79, false));

        place (2, 4, 0);
        runAndCheckUndo (InsertNoteAction::makeContext (measure (1, 3), 64, measure (1, 3)->getHeader()->getStart() + 960, 960, 79, false));
    }

    // A measure the song no longer holds (a panel or the caret kept it across a measure
    // deletion) takes no note: the edit would change nothing the song shows, while its undo
    // record would later write the old content over the measure that took its number.
    TEST_F (NoteCommands, NotesGoOnlyIntoMeasuresOfTheSong)
    {
        const auto removed = measure (1, 3);
        const auto removedStart = removed->getHeader()->getStart();
        place (1, 3, 0);
        ASSERT_TRUE (run (RemoveMeasureAction::makeContext (false)));
        ASSERT_NE (measure (1, 3), removed);

        expectRefused (InsertNoteAction::makeContext (removed, 64, removedStart + 960, 960, 79, false));

        auto note = doc->getSongFactory().createNote();
        note->setFret (5);
        note->setString (2);
        expectRefused (AddNoteAction::makeContext (removed->getBeats().front()->getSharedVoice (0), note,
                                                   Duration (Duration::quarter), removedStart, 79, false));

        // The measure now in its place still takes notes, and gives its content back on undo.
        runAndCheckUndo (InsertNoteAction::makeContext (measure (1, 3), 64, measure (1, 3)->getHeader()->getStart() + 960, 960, 79, false));
    }

    TEST_F (NoteCommands, RemoveNoteUntiesTheNextOne)
    {
        place (1, 1, 1, 1);
        noteOn (1, 2, 1)->setTied (true);
        runAndCheckUndo (RemoveNoteAction::makeContext (nullptr));
        EXPECT_EQ (noteOn (1, 1, 1), nullptr);
        EXPECT_FALSE (noteOn (1, 2, 1)->isTied());

        place (1, 1, 1, 1);
        EXPECT_FALSE (manager->isActionEnabled (RemoveNoteAction::actionId));
        expectRefused (RemoveNoteAction::makeContext (nullptr));
    }

    TEST_F (NoteCommands, SemitonesStringsAndTies)
    {
        const std::vector<std::tuple<int, bool, bool>> frets { { 0, true, false }, { 28, true, true }, { 29, false, true } };

        for (auto [fret, up, down] : frets)
        {
            noteOn (1, 0, 1)->setFret (fret);
            place (1, 1, 0, 1);
            EXPECT_EQ (manager->isActionEnabled (SemitoneUpAction::actionId), up) << fret;
            EXPECT_EQ (manager->isActionEnabled (SemitoneDownAction::actionId), down) << fret;
        }

        noteOn (1, 0, 1)->setFret (28);
        runAndCheckUndo (SemitoneUpAction::makeContext());
        EXPECT_EQ (noteOn (1, 0, 1)->getFret(), 29);
        expectRefused (SemitoneUpAction::makeContext());

        // Fret 5 on string 6 moved up lands at fret 0 on string 5; the caret follows.
        auto note = noteOn (1, 0, 1);
        note->setString (6);
        note->setFret (5);
        place (1, 1, 0, 6);
        EXPECT_FALSE (manager->isActionEnabled (StringDownAction::actionId));
        runAndCheckUndo (StringUpAction::makeContext());
        EXPECT_EQ (noteOn (1, 0, 5)->getFret(), 0);
        EXPECT_EQ (doc->getCaret()->getStringNumber(), 5);
        ASSERT_TRUE (undo());
        EXPECT_EQ (doc->getCaret()->getStringNumber(), 6);
        ASSERT_TRUE (redo());

        place (1, 1, 0, 5);
        noteOn (1, 0, 5)->getEffect().setDeadNote (true);
        runAndCheckUndo (ChangeTiedAction::makeContext());
        EXPECT_TRUE (noteOn (1, 0, 5)->isTied());
        EXPECT_FALSE (noteOn (1, 0, 5)->getEffect().isDeadNote());
        EXPECT_TRUE (manager->isActionChecked (ChangeTiedAction::actionId));
        runAndCheckUndo (ChangeTiedAction::makeContext());
        EXPECT_FALSE (noteOn (1, 0, 5)->getEffect().isDeadNote());
    }
}
