#include "CommandTestSupport.h"

#include "commands/undo/CannotRedoException.h"
#include "commands/undo/CannotUndoException.h"
#include "commands/undo/UndoableMacro.h"
#include "score/doc/Caret.h"
#include "score/model/Song.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        /** A record that writes its values into a shared log entry and reports its steps. */
        class LoggingEdit : public UndoableEdit
        {
        public:
            LoggingEdit (SongDoc& doc, std::vector<juce::String>& l, juce::String n)
                : UndoableEdit (doc), log (l), name (std::move (n)) {}

        protected:
            void undoChange() override      { log.push_back ("undo " + name); }
            void redoChange() override      { log.push_back ("redo " + name); }

        private:
            std::vector<juce::String>& log;
            juce::String name;
        };
    }

    struct UndoableEditTest : public ::testing::Test
    {
        UndoableEditTest()
        {
            doc->setSong (makeSong (*doc->getSongManager(), 4, 1));
        }

        void placeCaret (int measureNumber, int string, int durationValue)
        {
            auto& caret = *doc->getCaret();
            caret.setPosition (1, 960 + (measureNumber - 1) * 3840, string, 90);
            caret.getCurrentDuration().setValue (durationValue);
        }

        juce::int64 caretTick() const       { return doc->getCaret()->getTick(); }

        std::shared_ptr<TestDoc> doc = std::make_shared<TestDoc>();
        std::vector<juce::String> log;
    };

    TEST_F (UndoableEditTest, StatesAndWrongStateErrors)
    {
        LoggingEdit edit (*doc, log, "a");
        EXPECT_TRUE (edit.canUndo());
        EXPECT_FALSE (edit.canRedo());
        EXPECT_THROW (edit.redo(), CannotRedoException);

        edit.undo();
        EXPECT_FALSE (edit.canUndo());
        EXPECT_TRUE (edit.canRedo());

        try
        {
            edit.undo();
            FAIL() << "a second undo must throw";
        }
        catch (const CannotUndoException& e)
        {
            EXPECT_EQ (e.getMessage(), "Unable to undo!");
        }

        EXPECT_EQ (edit.getState(), UndoableEdit::undone);
        edit.redo();
        EXPECT_EQ (edit.getState(), UndoableEdit::done);
        EXPECT_EQ (log, (std::vector<juce::String> { "undo a", "redo a" }));

        try { edit.redo(); }
        catch (const CannotRedoException& e) { EXPECT_EQ (e.getMessage(), "Unable to redo!"); }
    }

    TEST_F (UndoableEditTest, MacroTakesMembersBackInReverseAndMovesTheCaret)
    {
        placeCaret (2, 3, 8);
        UndoableMacro macro (*doc);

        for (auto name : { "A", "B", "C" })
            macro.addEdit (std::make_shared<LoggingEdit> (*doc, log, name));

        placeCaret (4, 5, 16);
        macro.storeCaretAfter();

        macro.undo();
        EXPECT_EQ (caretTick(), 960 + 3840);
        EXPECT_EQ (doc->getCaret()->getStringNumber(), 3);
        EXPECT_EQ (doc->getCaret()->getCurrentDuration().getValue(), 8);

        macro.redo();
        EXPECT_EQ (caretTick(), 960 + 3 * 3840);
        EXPECT_EQ (doc->getCaret()->getCurrentDuration().getValue(), 16);
        EXPECT_EQ (log, (std::vector<juce::String> { "undo C", "undo B", "undo A", "redo A", "redo B", "redo C" }));
    }

    TEST_F (UndoableEditTest, MemberErrorsLeaveTheMacroState)
    {
        UndoableMacro macro (*doc);
        auto first = std::make_shared<LoggingEdit> (*doc, log, "A");
        auto second = std::make_shared<LoggingEdit> (*doc, log, "B");
        macro.addEdit (first);
        macro.addEdit (second);

        first->undo();      // out of step: the macro's undo reaches it after B
        EXPECT_THROW (macro.undo(), CannotUndoException);
        EXPECT_EQ (macro.getState(), UndoableEdit::done);
        EXPECT_EQ (second->getState(), UndoableEdit::undone);
    }

    TEST_F (UndoableEditTest, EmptyMacroOnlyMovesTheCaret)
    {
        placeCaret (1, 1, 4);
        UndoableMacro macro (*doc);
        placeCaret (3, 1, 4);
        macro.storeCaretAfter();

        macro.undo();
        EXPECT_EQ (caretTick(), 960);
        macro.redo();
        EXPECT_EQ (caretTick(), 960 + 2 * 3840);
    }

    TEST_F (UndoableEditTest, RedoWithoutAfterSnapshotLeavesTheCaret)
    {
        LoggingEdit edit (*doc, log, "a");
        placeCaret (3, 1, 4);
        edit.undo();
        placeCaret (2, 1, 4);
        edit.redo();
        EXPECT_EQ (caretTick(), 960 + 3840);
    }
}
