#include "CommandTestSupport.h"

#include "commands/framework/ActionCaretState.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionEvent.h"
#include "score/doc/Caret.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        constexpr int commandId = 0x37010;
    }

    struct ActionManagerTest : public ::testing::Test, public ManagerFixture
    {
        void SetUp() override       { AnalyticsRecorder::get().clear(); }

        std::shared_ptr<TestContext> context (int newValue, int id = commandId)
        {
            return std::make_shared<TestContext> (id, newValue);
        }
    };

    TEST_F (ActionManagerTest, RecordUndoAndRunAgainDropsWhatCouldBeRedone)
    {
        addCommand (commandId, undoableFlags);

        for (int v : { 1, 2, 3 })
            runPosted (context (v));

        EXPECT_EQ (manager->getHistory().size(), 3u);
        EXPECT_EQ (value, 3);

        undoPosted();
        undoPosted();
        EXPECT_EQ (value, 1);
        EXPECT_EQ (manager->getHistoryIndex(), 1);
        EXPECT_TRUE (manager->canRedo());

        runPosted (context (9));
        EXPECT_EQ (value, 9);
        EXPECT_EQ (manager->getHistory().size(), 2u);
        EXPECT_EQ (manager->getHistoryIndex(), 2);
        EXPECT_FALSE (manager->canRedo());

        // Undo and redo go through the same entries again.
        undoPosted();
        EXPECT_EQ (value, 1);
        redoPosted();
        EXPECT_EQ (value, 9);
    }

    TEST_F (ActionManagerTest, HistoryKeepsTheNewest1024Entries)
    {
        auto action = addCommand (commandId, undoableFlags);
        std::vector<std::shared_ptr<TestContext>> contexts;

        for (int i = 0; i < 1025; ++i)
        {
            contexts.push_back (context (i));
            ASSERT_TRUE (manager->perform (contexts.back(), false, false));
        }

        EXPECT_EQ (manager->getHistory().size(), 1024u);
        EXPECT_EQ (manager->getHistoryIndex(), 1024);
        EXPECT_EQ (manager->getHistory().front(), contexts[1]);
        EXPECT_EQ (manager->getHistory().back(), contexts.back());
    }

    TEST_F (ActionManagerTest, RecordingInTheMiddleOfTheHistory)
    {
        addCommand (commandId, undoableFlags);

        for (int v = 1; v <= 5; ++v)
            runPosted (context (v));

        undoPosted();
        undoPosted();
        ASSERT_EQ (manager->getHistoryIndex(), 3);

        runPosted (context (7));
        EXPECT_EQ (manager->getHistory().size(), 4u);
        EXPECT_EQ (manager->getHistoryIndex(), 4);
    }

    TEST_F (ActionManagerTest, UndoAndRedoAtTheEndsOfTheHistoryDoNothing)
    {
        auto action = addCommand (commandId, undoableFlags);
        undoPosted();
        redoPosted();
        EXPECT_EQ (action->executions + action->undos, 0);

        runPosted (context (4));
        redoPosted();
        EXPECT_EQ (action->executions, 1);
        EXPECT_TRUE (AnalyticsRecorder::get().find ("act_m_redo_s").empty());
    }

    TEST_F (ActionManagerTest, RefusedCommandsReportAndSendNothing)
    {
        struct Veto : public ActionManager::Interceptor
        {
            bool isIntercepted (int id, const std::shared_ptr<ActionContextBase>&) override { return id == 0x37013; }
        };

        addCommand (0x37010, 0x1043);                          // application view only
        addCommand (0x37011, undoableFlags | ActionBase::needsEditing);
        addCommand (0x37012, undoableFlags | ActionBase::refusedWhilePlaying);
        addCommand (0x37013, undoableFlags);
        manager->addInterceptor (std::make_shared<Veto>());

        RecordingListener listener;
        manager->addPreExecutionListener (&listener);
        manager->addPostExecutionListener (&listener);

        struct Case { int id; std::function<void()> setUp; const char* event; int type; };
        const Case cases[] = {
            { 0x37010, [] {},                                      "act_m_no_avail", 1 },
            { 0x37011, [this] { doc->setEditingEnabled (false); }, "act_m_dis_edit", 0 },
            { 0x37012, [this] { doc->playing = true; },            "act_m_dis_play", 0 },
            { 0x37013, [] {},                                      "act_m_intercept", 1 },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (c.event);
            AnalyticsRecorder::get().clear();
            doc->setEditingEnabled (true);
            doc->playing = false;
            c.setUp();

            EXPECT_FALSE (manager->isActionEnabled (c.id) && c.id != 0x37013);
            runPosted (context (5, c.id));

            const auto found = AnalyticsRecorder::get().find (c.event);
            ASSERT_EQ (found.size(), 1u);
            EXPECT_EQ (found[0].type, c.type);
            EXPECT_EQ (found[0].parameters["id"], juce::String (c.id));
            EXPECT_EQ (found[0].parameters["name"], manager->getActionName (c.id));
            EXPECT_EQ (AnalyticsRecorder::get().getNames().size(), 1u);
        }

        EXPECT_TRUE (listener.types.empty());
        EXPECT_EQ (value, 0);
        EXPECT_TRUE (manager->getHistory().empty());
        EXPECT_TRUE (isCommandLockFreeForOtherThreads());
        manager->removePostExecutionListener (&listener);
        doc->getEventManager().removeListener (EventBase::preExecutionType, &listener);
    }

    TEST_F (ActionManagerTest, UndoIsRefusedWhilePlayingForCommandsRefusedWhilePlaying)
    {
        addCommand (commandId, undoableFlags | ActionBase::refusedWhilePlaying);
        runPosted (context (3));
        doc->playing = true;
        undoPosted();
        EXPECT_EQ (value, 3);
        EXPECT_EQ (manager->getHistoryIndex(), 1);
        EXPECT_EQ (AnalyticsRecorder::get().find ("act_m_dis_play").size(), 1u);
    }

    TEST_F (ActionManagerTest, SuccessfulRunsAreAnnouncedAroundTheCommandLock)
    {
        addCommand (commandId, undoableFlags);
        RecordingListener listener;
        bool lockHeldDuringRun = false;
        manager->addPreExecutionListener (&listener);
        manager->addPostExecutionListener (&listener);
        std::dynamic_pointer_cast<TestAction> (manager->findAction (commandId))->onExecute = [&]
        {
            lockHeldDuringRun = ! isCommandLockFreeForOtherThreads();
        };

        runPosted (context (1));
        undoPosted();
        redoPosted();

        EXPECT_TRUE (lockHeldDuringRun);
        EXPECT_EQ (listener.types, (std::vector<int> { 5, 7, 5, 7, 5, 7 }));
        EXPECT_TRUE (isCommandLockFreeForOtherThreads());
        EXPECT_EQ (AnalyticsRecorder::get().getNames(),
                   (std::vector<juce::String> { "act_m_exec_s", "act_m_exec_f", "act_m_undo_s", "act_m_undo_f",
                                                "act_m_redo_s", "act_m_redo_f" }));

        for (auto& e : AnalyticsRecorder::get().getEvents())
        {
            if (e.name.endsWith ("_f"))
            {
                EXPECT_EQ (e.parameters["ok"], "y");
            }
        }

        manager->removePostExecutionListener (&listener);
        doc->getEventManager().removeListener (EventBase::preExecutionType, &listener);
    }

    // A command that fails, by its answer or by throwing, records nothing, sends no
    // post-execution event and leaves the document's command lock free for other threads.
    TEST_F (ActionManagerTest, FailedCommandsLeaveTheCommandLockFree)
    {
        auto action = addCommand (commandId, undoableFlags);
        RecordingListener listener;
        manager->addPostExecutionListener (&listener);

        for (bool throws : { false, true })
        {
            SCOPED_TRACE (throws ? "throws" : "returns false");
            AnalyticsRecorder::get().clear();
            action->fail = ! throws;
            action->throwOnExecute = throws;

            EXPECT_FALSE (manager->perform (context (8), false, false));
            EXPECT_TRUE (isCommandLockFreeForOtherThreads());
            EXPECT_TRUE (manager->getHistory().empty());

            const auto finished = AnalyticsRecorder::get().find ("act_m_exec_f");
            ASSERT_EQ (finished.size(), 1u);
            EXPECT_EQ (finished[0].parameters["ok"], "n");
            EXPECT_EQ (finished[0].parameters.containsKey ("error"), throws);
        }

        // The manager is not left busy: the next run works.
        action->fail = action->throwOnExecute = false;
        EXPECT_TRUE (manager->perform (context (8), false, false));
        EXPECT_EQ (listener.types, (std::vector<int> { 7 }));

        // An undo that throws keeps the entry where it is.
        action->throwOnUndo = true;
        undoPosted();
        EXPECT_TRUE (isCommandLockFreeForOtherThreads());
        EXPECT_EQ (manager->getHistoryIndex(), 1);
        EXPECT_EQ (AnalyticsRecorder::get().find ("act_m_undo_f").back().parameters["ok"], "n");

        action->throwOnUndo = false;
        undoPosted();
        EXPECT_EQ (manager->getHistoryIndex(), 0);
        EXPECT_TRUE (isCommandLockFreeForOtherThreads());
        manager->removePostExecutionListener (&listener);
    }

    TEST_F (ActionManagerTest, CommandsPostedFromExecuteRunAfterItAndDirectCallsAreIgnored)
    {
        auto first = addCommand (0x37010, undoableFlags);
        auto second = addCommand (0x37011, undoableFlags);
        std::vector<int> order;

        first->onExecute = [&]
        {
            order.push_back (1);
            EXPECT_FALSE (manager->perform (context (5, 0x37011), false, false));
            manager->postAction (context (6, 0x37011));
        };
        second->onExecute = [&] { order.push_back (2); };

        runPosted (context (1, 0x37010));
        drainMessages();

        EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
        EXPECT_EQ (value, 6);
        EXPECT_EQ (manager->getHistory().size(), 2u);
    }

    TEST_F (ActionManagerTest, ClearingTheHistory)
    {
        addCommand (commandId, undoableFlags);
        RecordingListener listener;
        manager->addPostExecutionListener (&listener);

        manager->clearUndoHistory();
        EXPECT_TRUE (AnalyticsRecorder::get().getNames().empty());
        EXPECT_TRUE (listener.types.empty());

        runPosted (context (1));
        listener.actionIds.clear();
        AnalyticsRecorder::get().clear();
        manager->clearUndoHistory();

        EXPECT_FALSE (manager->canUndo());
        EXPECT_EQ (AnalyticsRecorder::get().getNames(), (std::vector<juce::String> { "act_m_clear_undo" }));
        EXPECT_EQ (listener.actionIds, (std::vector<int> { ActionManager::clearedHistoryId }));
        manager->removePostExecutionListener (&listener);
    }

    TEST_F (ActionManagerTest, CommandInfoOfUndoRedoAndCommands)
    {
        addCommand (commandId, undoableFlags | ActionBase::keyMappable);
        addCommand (0x37011, undoableFlags);

        juce::ApplicationCommandInfo undoInfo (ActionManager::undoActionId), redoInfo (ActionManager::redoActionId);
        manager->getCommandInfo (ActionManager::undoActionId, undoInfo);
        manager->getCommandInfo (ActionManager::redoActionId, redoInfo);

        EXPECT_EQ (undoInfo.shortName, "Undo");
        EXPECT_EQ (undoInfo.description, "Undoes the last operation");
        EXPECT_EQ (undoInfo.categoryName, "Edit");
        EXPECT_EQ (undoInfo.flags, 0x30 | juce::ApplicationCommandInfo::isDisabled);
        EXPECT_EQ (undoInfo.defaultKeypresses[0], juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
        EXPECT_EQ (redoInfo.shortName, "Redo");
        EXPECT_EQ (redoInfo.defaultKeypresses[0],
                   juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0));

        runPosted (context (2));
        juce::ApplicationCommandInfo enabledUndo (ActionManager::undoActionId);
        manager->getCommandInfo (ActionManager::undoActionId, enabledUndo);
        EXPECT_EQ (enabledUndo.flags, 0x30);

        juce::ApplicationCommandInfo mappable (commandId), hidden (0x37011), unknown (0x37999);
        manager->getCommandInfo (commandId, mappable);
        manager->getCommandInfo (0x37011, hidden);
        manager->getCommandInfo (0x37999, unknown);
        EXPECT_EQ (mappable.categoryName, "Edit");
        EXPECT_EQ (mappable.flags, juce::ApplicationCommandInfo::dontTriggerVisualFeedback);
        EXPECT_EQ (hidden.flags, juce::ApplicationCommandInfo::dontTriggerVisualFeedback
                                   | juce::ApplicationCommandInfo::hiddenFromKeyEditor);
        EXPECT_EQ (unknown.flags, juce::ApplicationCommandInfo::isDisabled);
    }

    TEST_F (ActionManagerTest, ApplicationManagerIgnoresDocumentStates)
    {
        ActionManager appManager (nullptr);
        appManager.initialise();
        int target = 0;
        auto category = appManager.addCategory (std::make_shared<ActionCategoty> (1, "File"));
        appManager.addAction (category, std::make_shared<TestAction> (nullptr, commandId, 0x1f053, target));

        doc->playing = true;
        EXPECT_TRUE (appManager.isActionEnabled (commandId));
        EXPECT_FALSE (appManager.isActionEnabled (0x37999));
        EXPECT_TRUE (appManager.perform (std::make_shared<TestContext> (commandId, 4), false, false));
        EXPECT_EQ (target, 4);
    }

    TEST_F (ActionManagerTest, CommandsKeepingTheCaretRestoreItOnUndo)
    {
        addCommand (commandId, undoableFlags | ActionBase::keepsCaret);
        auto& caret = *doc->getCaret();
        caret.getCurrentDuration().setValue (8);
        caret.getCurrentDuration().setDotted (true);

        auto ctx = context (1);
        runPosted (ctx);
        ASSERT_NE (ctx->getCaretState(), nullptr);
        EXPECT_EQ (ctx->getCaretState()->getDuration().getValue(), 8);

        caret.getCurrentDuration().setValue (16);
        caret.getCurrentDuration().setDotted (false);
        undoPosted();
        EXPECT_EQ (caret.getCurrentDuration().getValue(), 8);
        EXPECT_TRUE (caret.getCurrentDuration().isDotted());
    }

    TEST_F (ActionManagerTest, ControlsFollowTheirCommand)
    {
        auto action = addCommand (commandId, 0x2043);
        juce::TextButton button, undoButton;

        manager->updateCommandControl (button, commandId, true);
        EXPECT_EQ (button.getName(), action->getName());
        EXPECT_EQ (button.getTooltip(), "test.action");
        EXPECT_TRUE (button.isEnabled());

        manager->setMask (0x1000);
        manager->updateCommandControl (button, commandId, false);
        EXPECT_FALSE (button.isEnabled());

        manager->updateCommandControl (undoButton, ActionManager::undoActionId, true);
        EXPECT_EQ (undoButton.getName(), "Undo");
        EXPECT_FALSE (undoButton.isEnabled());

        manager->updateCommandControl (button, 0x37999, true);
        EXPECT_FALSE (button.isEnabled());
    }
}
