#include "commands/edit/EditFixture.h"

#include "commands/edit/AddMarkerAction.h"
#include "commands/edit/EditMarkerAction.h"
#include "commands/edit/GotoAction.h"
#include "commands/edit/GotoFirstMarkerAction.h"
#include "commands/edit/GotoLastMarkerAction.h"
#include "commands/edit/GotoMarkerAction.h"
#include "commands/edit/GotoNextMarkerAction.h"
#include "commands/edit/GotoPrevMarkerAction.h"
#include "commands/edit/MoveCaretDownAction.h"
#include "commands/edit/MoveCaretLeftAction.h"
#include "commands/edit/MoveCaretRightAction.h"
#include "commands/edit/MoveCaretUpAction.h"
#include "commands/edit/RemoveMarkerAction.h"
#include "commands/edit/ToggleEditingModeAction.h"
#include "commands/edit/ToggleNaturalKeyAction.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl::test
{
    class CaretCommands : public EditFixture
    {
    protected:
        int caretMeasure() const    { return doc->getCaret()->getMeasure()->getHeader()->getNumber(); }
        juce::int64 caretTick() const { return doc->getCaret()->getTick(); }
        int numMeasures() const     { return doc->getSong()->countMeasureHeaders(); }
    };

    TEST_F (CaretCommands, NextBeatStepsAndAppendsAtTheEnd)
    {
        // Ten steps through the song record nothing.
        place (1, 1, 0);

        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE (run (MoveCaretRightAction::makeContext()));

        EXPECT_EQ (historySize(), 0);
        EXPECT_EQ (caretMeasure(), 3);
        EXPECT_EQ (caretTick(), beat (1, 3, 2)->getStart());
        EXPECT_FALSE (doc->isModified());

        // Back again, across the bar line.
        ASSERT_TRUE (run (MoveCaretLeftAction::makeContext()));
        ASSERT_TRUE (run (MoveCaretLeftAction::makeContext()));
        ASSERT_TRUE (run (MoveCaretLeftAction::makeContext()));
        EXPECT_EQ (caretTick(), beat (1, 2, 3)->getStart());

        // On the last beat: one measure more in every track.
        place (2, 4, 3);
        const auto before = copySong();
        runAndCheckUndo (MoveCaretRightAction::makeContext());
        EXPECT_EQ (numMeasures(), 5);
        EXPECT_EQ (track (1)->getNumMeasures(), 5);
        EXPECT_EQ (caretMeasure(), 5);
        ASSERT_TRUE (undo());
        EXPECT_EQ (numMeasures(), 4);
        EXPECT_EQ (caretTick(), beat (2, 4, 3)->getStart());

        // Editing off, or a locked track: nothing.
        doc->setEditingEnabled (false);
        place (2, 4, 3);
        EXPECT_FALSE (run (MoveCaretRightAction::makeContext()));
        doc->setEditingEnabled (true);
        track (2)->setLocked (true);
        EXPECT_FALSE (run (MoveCaretRightAction::makeContext()));
        EXPECT_EQ (numMeasures(), 4);
    }

    TEST_F (CaretCommands, UpAndDownWrapAcrossTheStrings)
    {
        const std::vector<std::tuple<int, bool, int>> cases { { 6, true, 1 }, { 1, false, 6 }, { 3, true, 4 }, { 3, false, 2 } };

        for (auto [from, down, to] : cases)
        {
            place (1, 1, 0, from);
            ASSERT_TRUE (run (down ? std::shared_ptr<ActionContextBase> (MoveCaretDownAction::makeContext())
                                   : std::shared_ptr<ActionContextBase> (MoveCaretUpAction::makeContext())));
            EXPECT_EQ (doc->getCaret()->getStringNumber(), to);
        }

        EXPECT_EQ (historySize(), 0);
    }

    // In pitch entry Up and Down walk the caret's pitch list, wrapping, and the caret goes to the
    // string of the beat's note with that pitch, or else to the first free string.
    TEST_F (CaretCommands, UpAndDownInPitchEntryStepThroughThePitchList)
    {
        const auto down = [] { return std::shared_ptr<ActionContextBase> (MoveCaretDownAction::makeContext()); };
        const auto up = [] { return std::shared_ptr<ActionContextBase> (MoveCaretUpAction::makeContext()); };
        auto caret = doc->getCaret();
        place (1, 1, 0, 3);
        caret->setPitchMode (true);
        caret->rebuildPitchList (true);
        ASSERT_TRUE (caret->isPitchModeActive());
        const int count = caret->getPitchCount();
        ASSERT_GT (count, 2);

        // The beat's one note, on string 1: the index just above its pitch, then Down onto it.
        const auto note = beat (1, 1, 0)->getVoice()->getNotes()[0];
        int noteIndex = -1;

        for (int i = 0; i < count; ++i)
            if (caret->getPitch (i) == note->getValue())
                noteIndex = i;

        ASSERT_GT (noteIndex, 0);
        caret->setPitchIndex (noteIndex - 1);
        ASSERT_TRUE (run (down()));
        EXPECT_EQ (caret->getPitchIndex(), noteIndex);
        EXPECT_EQ (caret->getStringNumber(), note->getString());
        EXPECT_EQ (caret->getNote(), note);

        // From the last pitch Down wraps to the first, which no note sounds: the first free string.
        caret->setPitchIndex (count - 1);
        ASSERT_TRUE (run (down()));
        EXPECT_EQ (caret->getPitchIndex(), 0);
        EXPECT_EQ (caret->getStringNumber(), note->getString() == 1 ? 2 : 1);
        ASSERT_TRUE (run (up()));
        EXPECT_EQ (caret->getPitchIndex(), count - 1);

        // Without pitch entry the same keys move across the strings again.
        caret->setPitchMode (false);
        place (1, 1, 0, 3);
        ASSERT_TRUE (run (down()));
        EXPECT_EQ (caret->getStringNumber(), 4);
        EXPECT_EQ (historySize(), 0);
    }

    TEST_F (CaretCommands, SwitchesFlipAndUndo)
    {
        const int flags = doc->getEditFlags();
        ASSERT_TRUE (run (ToggleNaturalKeyAction::makeContext()));
        EXPECT_EQ (doc->getEditFlags(), flags ^ 1);
        EXPECT_TRUE (manager->isActionChecked (ToggleNaturalKeyAction::actionId) == ((flags & 1) == 0));
        ASSERT_TRUE (undo());
        EXPECT_EQ (doc->getEditFlags(), flags);

        ASSERT_TRUE (run (ToggleEditingModeAction::makeContext()));
        EXPECT_FALSE (doc->isEditingEnabled());
        ASSERT_TRUE (run (ToggleEditingModeAction::makeContext()));
        EXPECT_TRUE (doc->isEditingEnabled());
    }

    //==============================================================================
    using MarkerCommands = CaretCommands;

    TEST_F (MarkerCommands, AddEditRemoveAndUndo)
    {
        makeScore (8, 1);
        runAndCheckUndo (AddMarkerAction::makeContext (3, {}, "Verse", 0xff000000));
        EXPECT_EQ (doc->getSong()->getMeasureHeader (2)->getMarker()->getText(), "Verse");
        expectRefused (AddMarkerAction::makeContext (3, {}, "Verse", 0xff000000));
        expectRefused (AddMarkerAction::makeContext (9, {}, "Out", 0xff000000));
        expectRefused (AddMarkerAction::makeContext (4, {}, {}, 0xff000000));

        // Moved and renamed in one step, one entry.
        runAndCheckUndo (EditMarkerAction::makeContext (3, 6, {}, "Chorus", 0xff000000));
        EXPECT_EQ (doc->getSong()->getMeasureHeader (2)->getMarker(), nullptr);
        EXPECT_EQ (doc->getSong()->getMeasureHeader (5)->getMarker()->getText(), "Chorus");

        runAndCheckUndo (RemoveMarkerAction::makeContext (6));
        EXPECT_EQ (doc->getSong()->getMeasureHeader (5)->getMarker(), nullptr);
        expectRefused (RemoveMarkerAction::makeContext (6));
    }

    TEST_F (MarkerCommands, NavigationDoesNotWrap)
    {
        makeScore (10, 1);
        auto& songs = *doc->getSongManager();
        songs.setMarker (doc->getSong().get(), 3, {}, "A", 0);
        songs.setMarker (doc->getSong().get(), 7, {}, "B", 0);
        place (1, 5, 0);

        struct Step { std::shared_ptr<ActionContextBase> context; bool ran; int measure; };
        const std::vector<Step> steps {
            { GotoNextMarkerAction::makeContext (5), true, 7 },
            { GotoNextMarkerAction::makeContext (7), false, 7 },
            { GotoPrevMarkerAction::makeContext (7), true, 3 },
            { GotoPrevMarkerAction::makeContext (3), false, 3 },
            { GotoLastMarkerAction::makeContext(), true, 7 },
            { GotoFirstMarkerAction::makeContext(), true, 3 },
            { GotoMarkerAction::makeContext (7), true, 7 },
            { GotoAction::makeContext (10), true, 10 },
            { GotoAction::makeContext (11), false, 10 },
            { GotoNextMarkerAction::makeContext (0), false, 10 },
        };

        for (auto& s : steps)
        {
            EXPECT_EQ (run (s.context), s.ran);
            EXPECT_EQ (caretMeasure(), s.measure);
        }

        EXPECT_EQ (historySize(), 0);
        EXPECT_FALSE (doc->isModified());
    }
}
