#include "CommandTestSupport.h"
#include "SongFingerprint.h"

#include "commands/framework/UpdateEvent.h"
#include "commands/undo/CannotUndoException.h"
#include "commands/undo/UndoableMacro.h"
#include "commands/undo/UndoableMeasureAdd.h"
#include "commands/undo/UndoableMeasureGeneric.h"
#include "commands/undo/UndoableMeasureInsert.h"
#include "commands/undo/UndoableMeasureRemove.h"
#include "commands/undo/UndoableMeasureReplace.h"
#include "score/doc/Caret.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/layout/SongSegmentHelper.h"
#include "score/model/Beat.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Note.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        constexpr int removeId = 0x37002;

        /** Removes a range of measures through removeSegmentMeasures, as the remove-measure
            command does; a second execute with the same context is the redo. */
        class RemoveMeasuresAction : public ActionBase
        {
        public:
            struct Context : public ActionContextBase
            {
                Context (int f, int l) : ActionContextBase (removeId), first (f), last (l) {}
                int first, last;
                std::shared_ptr<UndoableMacro> record;
            };

            explicit RemoveMeasuresAction (SongDoc* doc)
                : ActionBase (doc, "Delete Measures", "action.measure.remove", removeId, 0x1f1df) {}

            bool execute (const std::shared_ptr<ActionContextBase>& context) override
            {
                auto& c = static_cast<Context&> (*context);

                if (c.record != nullptr)
                {
                    c.record->redo();
                    return true;
                }

                SongSegment selection;

                for (auto& track : getSong()->getScoreTracks())
                    for (auto& measure : static_cast<ScoreTrack&> (*track).getMeasures())
                        if (measure->getHeader()->getNumber() >= c.first && measure->getHeader()->getNumber() <= c.last)
                            selection.addMeasure (measure);

                c.record = removeSegmentMeasures (selection);
                return c.record != nullptr;
            }

            void undo (const std::shared_ptr<ActionContextBase>& context) override
            {
                markModified();
                static_cast<Context&> (*context).record->undo();
            }
        };
    }

    struct MeasureUndoTest : public ::testing::Test
    {
        void makeDocSong (int measures, int tracks)
        {
            doc->setSong (makeSong (*doc->getSongManager(), measures, tracks));
        }

        Song& song()                    { return *doc->getSong(); }
        SongManager& manager()          { return *doc->getSongManager(); }
        juce::String print()            { return fingerprint (song()); }

        ScoreTrack& track (int number)
        {
            return static_cast<ScoreTrack&> (*song().getTrackByNumber (number));
        }

        std::shared_ptr<SongSegment> selectionOf (int first, int last)
        {
            auto selection = std::make_shared<SongSegment>();

            for (auto& t : song().getScoreTracks())
                for (auto& m : static_cast<ScoreTrack&> (*t).getMeasures())
                    if (m->getHeader()->getNumber() >= first && m->getHeader()->getNumber() <= last)
                        selection->addMeasure (m);

            return selection;
        }

        std::shared_ptr<TestDoc> doc = std::make_shared<TestDoc>();
    };

    // The whole road: the command removes measures 3 to 5 of 10 through the manager; undo,
    // redo and undo again give back exactly the songs before and after.
    TEST_F (MeasureUndoTest, RemovingMeasuresThroughTheManagerIsUndoneCompletely)
    {
        makeDocSong (10, 2);
        manager().setMarker (&song(), 2, "A", "Intro", 0xff112233);
        manager().setMarker (&song(), 4, "B", "Verse", 0xff445566);
        manager().setMarker (&song(), 7, "C", "Chorus", 0xff778899);

        auto& actions = doc->getActionManager();
        actions.setMask (editorMask);
        auto command = std::make_shared<RemoveMeasuresAction> (doc.get());
        actions.addAction (nullptr, command);

        const auto before = print();
        auto context = std::make_shared<RemoveMeasuresAction::Context> (3, 5);
        actions.postAction (context);
        drainMessages();

        ASSERT_EQ (song().countMeasureHeaders(), 7);
        EXPECT_EQ (song().getMeasureHeader (3)->getMarker()->getText(), "Chorus");
        EXPECT_EQ (song().getMeasureHeader (3)->getMarker()->getMeasure(), 4);
        EXPECT_EQ (song().getMeasureHeader (2)->getStart(), 960 + 2 * 3840);
        const auto after = print();

        actions.postUndo();
        drainMessages();
        EXPECT_EQ (print(), before);
        EXPECT_EQ (track (2).getMeasure (4)->getBeats().front()->getVoice()->getNotes().front()->getFret(), 5);

        actions.postRedo();
        drainMessages();
        EXPECT_EQ (print(), after);

        actions.postUndo();
        drainMessages();
        EXPECT_EQ (print(), before);
        EXPECT_FALSE (actions.canUndo());

        try
        {
            context->record->undo();
            FAIL() << "undo past the history must throw";
        }
        catch (const CannotUndoException& e)
        {
            EXPECT_EQ (e.getMessage(), "Unable to undo!");
        }

        EXPECT_EQ (print(), before);
    }

    TEST_F (MeasureUndoTest, RemovingSelectionsOfDifferentSizes)
    {
        struct Case { int measures, first, last, expectedCount; bool expectsClear; };
        const Case cases[] = {
            { 10, 3, 5, 7, false },
            { 10, 1, 10, 1, true },
            { 1, 1, 1, 1, true },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.first) + ".." + juce::String (c.last) + " of " + juce::String (c.measures));
            makeDocSong (c.measures, 2);
            const auto before = print();
            RemoveMeasuresAction command (doc.get());
            auto macro = command.removeSegmentMeasures (*selectionOf (c.first, c.last));

            ASSERT_NE (macro, nullptr);
            EXPECT_EQ (song().countMeasureHeaders(), c.expectedCount);
            EXPECT_EQ (track (1).getMeasure (0)->getNumBeats() == 0, c.expectsClear);
            EXPECT_EQ (track (2).getMeasure (0)->getNumBeats() == 0, c.expectsClear);

            macro->undo();
            EXPECT_EQ (print(), before);
        }
    }

    TEST_F (MeasureUndoTest, CaretBeyondTheRemovedEndMovesToTheLastMeasure)
    {
        makeDocSong (10, 1);
        doc->getCaret()->setPosition (1, 960 + 8 * 3840 + 960, 4, 90);
        RemoveMeasuresAction command (doc.get());
        auto macro = command.removeSegmentMeasures (*selectionOf (6, 10));

        ASSERT_NE (macro, nullptr);
        EXPECT_EQ (doc->getCaret()->getTick(), 960 + 4 * 3840);
        EXPECT_EQ (doc->getCaret()->getStringNumber(), 1);

        macro->undo();
        EXPECT_EQ (doc->getCaret()->getTick(), 960 + 8 * 3840 + 960);
        EXPECT_EQ (doc->getCaret()->getStringNumber(), 4);
    }

    TEST_F (MeasureUndoTest, ClearingEmptyMeasuresRecordsNothing)
    {
        makeDocSong (3, 1);

        for (auto& m : track (1).getMeasures())
            m->clearBeats();

        RemoveMeasuresAction command (doc.get());
        EXPECT_EQ (command.clearSegmentMeasures (*selectionOf (1, 2)), nullptr);
        EXPECT_EQ (command.clearSegmentMeasures (SongSegment()), nullptr);
    }

    TEST_F (MeasureUndoTest, MeasureAddIsTakenBackByNumber)
    {
        makeDocSong (4, 2);
        const auto before = print();
        auto record = std::make_shared<UndoableMeasureAdd> (*doc, 3);
        manager().insertMeasure (&song(), 3);
        record->storeCaretAfter();
        const auto after = print();

        record->undo();
        EXPECT_EQ (print(), before);
        record->redo();
        EXPECT_EQ (print(), after);

        // With no measure of that number left, undo removes nothing but still finishes.
        manager().removeMeasures (&song(), 2, 5);
        const auto shortened = print();
        record->undo();
        EXPECT_EQ (print(), shortened);
        EXPECT_EQ (record->getState(), UndoableEdit::undone);
    }

    TEST_F (MeasureUndoTest, MeasureContentUndoTouchesOneMeasureAndSaysSoAlone)
    {
        makeDocSong (4, 2);
        const auto before = print();
        auto measure = track (2).getMeasure (1);
        auto record = UndoableMeasureGeneric::create (*doc, measure);
        ASSERT_NE (record, nullptr);

        measure->setClef (Measure::bassClef);
        measure->setKeySignature (3 | Measure::minorKeyFlag);
        measure->clearBeats();
        record->storeNewState (measure);
        const auto after = print();

        RecordingListener updates;
        std::vector<int> kinds, values;
        updates.onReceive = [&] (EventBase& e)
        {
            kinds.push_back (static_cast<UpdateEvent&> (e).getKind());
            values.push_back (static_cast<UpdateEvent&> (e).getValue());
        };
        doc->getEventManager().addListener (EventBase::updateType, &updates);

        record->undo();
        EXPECT_EQ (print(), before);
        record->redo();
        EXPECT_EQ (print(), after);
        // Only measure-changed updates for measure 2 come from the record itself.
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            EXPECT_NE (kinds[i], UpdateEvent::viewsReset);

            if (kinds[i] == UpdateEvent::measureChanged)
            {
                EXPECT_EQ (values[i], 2);
            }
        }

        EXPECT_EQ (std::count (kinds.begin(), kinds.end(), (int) UpdateEvent::measureChanged), 2);
        doc->getEventManager().removeListener (EventBase::updateType, &updates);
    }

    TEST_F (MeasureUndoTest, InsertedMeasuresAreRemovedAtTheirTickAndInsertedAgain)
    {
        makeDocSong (6, 2);
        doc->getCaret()->setPosition (1, 960 + 3 * 3840, 1, 90);    // measure 4
        const auto before = print();

        SongSegmentHelper helper (doc->getSongManager());
        auto copied = helper.copyRange (&song(), 1, 2, nullptr);
        auto pristine = copied->copyMeasureHeaders (doc->getSongFactory());
        const juce::int64 shift = 3 * 3840;

        auto record = std::make_shared<UndoableMeasureInsert> (*doc, 0);
        helper.insertSegment (&song(), *copied, 4, shift, 0);
        record->storeNewState (*pristine, 2, 4, shift);
        const auto after = print();
        ASSERT_EQ (song().countMeasureHeaders(), 8);

        record->undo();
        EXPECT_EQ (print(), before);
        record->redo();
        EXPECT_EQ (print(), after);
        record->undo();
        EXPECT_EQ (print(), before);
    }

    TEST_F (MeasureUndoTest, PasteOverTheEndIsTrimmedAndWrittenBack)
    {
        makeDocSong (12, 2);
        manager().setMarker (&song(), 11, "D", "Outro", 0xff000000);
        const auto before = print();

        SongSegmentHelper helper (doc->getSongManager());
        auto copied = helper.copyRange (&song(), 1, 4, nullptr);
        auto pristine = copied->copyMeasureHeaders (doc->getSongFactory());
        const juce::int64 shift = 9 * 3840;

        // Four measures pasted at measure 10 of 12: one measure is appended first.
        auto record = std::make_shared<UndoableMeasureReplace> (*doc, 10, 12, 0);
        manager().appendMeasure (&song());
        helper.pasteOver (&song(), *copied, shift, 0);
        record->storeNewState (*pristine, 4, 3, shift);
        const auto after = print();
        ASSERT_EQ (song().countMeasureHeaders(), 13);

        record->undo();
        EXPECT_EQ (print(), before);
        record->redo();
        EXPECT_EQ (print(), after);
        record->undo();
        EXPECT_EQ (print(), before);
    }

    TEST_F (MeasureUndoTest, RemoveRecordAloneRestoresMarkersAndNumbers)
    {
        makeDocSong (6, 1);
        manager().setMarker (&song(), 3, "A", "Gone", 0xff010203);
        manager().setMarker (&song(), 5, "B", "Moved", 0xff040506);
        const auto before = print();

        auto record = std::make_shared<UndoableMeasureRemove> (*doc, 2, 3);
        manager().removeMeasures (&song(), 2, 3);
        record->storeCaretAfter();
        EXPECT_EQ (song().getMeasureHeader (2)->getMarker()->getMeasure(), 3);

        record->undo();
        EXPECT_EQ (print(), before);
        EXPECT_EQ (song().getMeasureHeader (2)->getMarker()->getText(), "Gone");
    }
}
