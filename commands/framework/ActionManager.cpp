#include "commands/framework/ActionManager.h"

#include "commands/app/TransportLoopAction.h"
#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionDialog.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/TimelineUpdatePause.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/tables/ActionRegistry.h"
#include "app/AppBase.h"
#include "app/AppLog.h"
#include "app/ExceptionBase.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "ui/CallOutDialog.h"
#include "ui/IDraggableComponent.h"

#include <algorithm>

namespace pvl
{
    namespace
    {
        const juce::String undoName ("Undo"), undoDescription ("Undoes the last operation");
        const juce::String redoName ("Redo"), redoDescription ("Redoes the last operation");

        /** Shows the wait cursor for its lifetime. */
        struct ScopedWaitCursor
        {
            ScopedWaitCursor()      { juce::MouseCursor::showWaitCursor(); }
            ~ScopedWaitCursor()     { juce::MouseCursor::hideWaitCursor(); }
        };

        juce::StringPairArray makeParameters (int actionId, const juce::String& key, const juce::String& value)
        {
            juce::StringPairArray parameters;
            parameters.set ("id", juce::String (actionId));
            parameters.set (key, value);
            return parameters;
        }

        /** The score tracks and measures of the document's song, to see whether a command
            changed their numbers. */
        std::pair<int, int> countTracksAndMeasures (SongDoc* document)
        {
            if (document == nullptr || document->getSong() == nullptr)
                return { 0, 0 };

            const auto& song = *document->getSong();
            return { song.countScoreTracks(), song.countMeasureHeaders() };
        }
    }

    //==============================================================================
    ActionManager::ActionManager (SongDoc* doc)
        : eventManager (std::make_shared<EventManager>()), document (doc)
    {
    }

    ActionManager::~ActionManager()
    {
        const juce::ScopedLock sl (lock);

        while (commandLockDepth > 0)
            leaveCommandLock();

        eventManager.reset();
    }

    void ActionManager::initialise()
    {
        for (int type : { EventBase::preExecutionType, EventBase::executionType, EventBase::postExecutionType,
                          EventBase::undoType, EventBase::redoType })
            eventManager->addListener (type, this);

        registerActions();
    }

    void ActionManager::registerActions()
    {
        ActionRegistry::registerActions (*this);
    }

    //==============================================================================
    std::shared_ptr<ActionCategoty> ActionManager::addCategory (std::shared_ptr<ActionCategoty> category)
    {
        if (category != nullptr && findCategory (category->getId()) == nullptr)
            categories.push_back (category);

        return category;
    }

    void ActionManager::addAction (const std::shared_ptr<ActionCategoty>& category, const std::shared_ptr<ActionBase>& action)
    {
        if (action == nullptr)
            return;

        if (category != nullptr)
        {
            addCategory (category);
            category->addAction (action);
        }

        actions[action->getId()] = action;
    }

    std::vector<int> ActionManager::getActionIds() const
    {
        std::vector<int> ids;
        ids.reserve (actions.size());

        for (const auto& entry : actions)
            ids.push_back (entry.first);

        return ids;
    }

    std::shared_ptr<ActionBase> ActionManager::findAction (int actionId) const
    {
        if (auto found = actions.find (actionId); found != actions.end())
            return found->second;

        return {};
    }

    std::shared_ptr<ActionCategoty> ActionManager::findCategory (int categoryId) const
    {
        for (auto& category : categories)
            if (category->getId() == categoryId)
                return category;

        return {};
    }

    void ActionManager::addInterceptor (std::shared_ptr<Interceptor> interceptor)
    {
        if (interceptor != nullptr)
            interceptors.push_back (std::move (interceptor));
    }

    void ActionManager::removeInterceptor (const std::shared_ptr<Interceptor>& interceptor)
    {
        interceptors.erase (std::remove (interceptors.begin(), interceptors.end(), interceptor), interceptors.end());
    }

    bool ActionManager::isIntercepted (int actionId, const std::shared_ptr<ActionContextBase>& context) const
    {
        for (auto& interceptor : interceptors)
            if (interceptor->isIntercepted (actionId, context))
                return true;

        return false;
    }

    //==============================================================================
    void ActionManager::addPreExecutionListener (EventListener* listener)
    {
        eventManager->addListener (EventBase::preExecutionType, listener);
    }

    void ActionManager::addPostExecutionListener (EventListener* listener)
    {
        eventManager->addListener (EventBase::postExecutionType, listener);
    }

    void ActionManager::removePostExecutionListener (EventListener* listener)
    {
        eventManager->removeListener (EventBase::postExecutionType, listener);
    }

    //==============================================================================
    bool ActionManager::isActionEnabled (int actionId) const
    {
        const auto action = findAction (actionId);

        if (action == nullptr)
            return false;

        if (document != nullptr)
        {
            if ((action->getFlags() & (juce::uint32) mask) == 0)
                return false;

            if (action->hasFlag (ActionBase::refusedWhilePlaying) && document->isPlaying())
                return false;

            if (action->hasFlag (ActionBase::needsEditing) && ! document->isEditingEnabled())
                return false;
        }

        return action->isEnabled();
    }

    bool ActionManager::isActionChecked (int actionId) const
    {
        const auto action = findAction (actionId);
        return action != nullptr && (action->getFlags() & (juce::uint32) mask) != 0 && action->isChecked();
    }

    bool ActionManager::canUndo() const
    {
        return historyIndex >= 1 && historyIndex - 1 < (int) history.size() && history[(size_t) historyIndex - 1] != nullptr;
    }

    bool ActionManager::canRedo() const
    {
        return historyIndex >= 0 && historyIndex < (int) history.size() && history[(size_t) historyIndex] != nullptr;
    }

    juce::String ActionManager::getActionName (int actionId) const
    {
        if (actionId == undoActionId)   return undoName;
        if (actionId == redoActionId)   return redoName;

        const auto action = findAction (actionId);
        return action != nullptr ? action->getName() : juce::String();
    }

    juce::String ActionManager::getActionDescription (int actionId) const
    {
        if (actionId == undoActionId)   return undoDescription;
        if (actionId == redoActionId)   return redoDescription;

        const auto action = findAction (actionId);
        return action != nullptr ? action->getDescription() : juce::String();
    }

    void ActionManager::getCommandInfo (int actionId, juce::ApplicationCommandInfo& info) const
    {
        if (actionId == undoActionId || actionId == redoActionId)
        {
            const bool isUndo = actionId == undoActionId;
            const auto category = findCategory (editCategoryId);
            const bool playing = document != nullptr && document->isPlaying();

            info.setInfo (isUndo ? undoName : redoName, isUndo ? undoDescription : redoDescription,
                          category != nullptr ? category->getName() : juce::String(),
                          juce::ApplicationCommandInfo::readOnlyInKeyEditor
                            | juce::ApplicationCommandInfo::dontTriggerVisualFeedback);
            info.setActive ((isUndo ? canUndo() : canRedo()) && ! playing);
            info.addDefaultKeypress ('z', isUndo ? juce::ModifierKeys::ctrlModifier
                                                 : juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
            return;
        }

        const auto action = findAction (actionId);

        if (action == nullptr)
        {
            info.setActive (false);
            return;
        }

        int commandFlags = juce::ApplicationCommandInfo::dontTriggerVisualFeedback;

        if (! action->hasFlag (ActionBase::keyMappable))
            commandFlags |= juce::ApplicationCommandInfo::hiddenFromKeyEditor;

        info.setInfo (action->getName(), action->getDescription(), action->getCategory(), commandFlags);
        info.setActive (isActionEnabled (actionId));

        if (document != nullptr)
            info.setTicked (action->isChecked());

        const auto& key = action->getDefaultKey();

        if (key.getKeyCode() != 0)
            info.defaultKeypresses.add (key);
    }

    void ActionManager::updateCommandControl (juce::Button& button, int actionId, bool updateTexts) const
    {
        if (actionId == undoActionId || actionId == redoActionId)
        {
            const bool isUndo = actionId == undoActionId;

            if (updateTexts)
            {
                button.setName (isUndo ? undoName : redoName);
                button.setTooltip (isUndo ? undoDescription : redoDescription);
            }

            const bool playing = document != nullptr && document->isPlaying();
            button.setEnabled ((isUndo ? canUndo() : canRedo()) && ! playing);
            return;
        }

        const auto action = findAction (actionId);

        if (action == nullptr)
        {
            button.setEnabled (false);
            return;
        }

        if (updateTexts)
            bindControl (button, actionId);

        const bool enabled = isActionEnabled (actionId);

        if (button.isEnabled() != enabled)
            button.setEnabled (enabled);

        const bool checked = action->isChecked();

        if (button.getToggleState() != checked)
            button.setToggleState (checked, juce::dontSendNotification);
    }

    void ActionManager::bindControl (juce::Component& control, int actionId) const
    {
        const auto action = findAction (actionId);

        if (action == nullptr)
            return;

        const auto name = action->getName();

        if (control.getName() != name)
            control.setName (name);

        if (auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (&control))
        {
            const auto description = action->getDescription();

            if (tooltipClient->getTooltip() != description)
                tooltipClient->setTooltip (description);
        }
    }

    int ActionManager::resolveMeasureNumber (int measureNumber) const
    {
        if (measureNumber < 1 && document != nullptr)
            if (const auto& measure = document->getCaret()->getMeasure())
                return measure->getHeader()->getNumber();

        return measureNumber;
    }

    std::shared_ptr<Caret> ActionManager::getCaret() const
    {
        return document != nullptr ? document->getCaret() : nullptr;
    }

    //==============================================================================
    void ActionManager::postAction (const std::shared_ptr<ActionContextBase>& context)
    {
        if (context != nullptr)
            eventManager->postEvent (std::make_shared<ActionExecutionEvent> (context->getActionId(), context));
    }

    void ActionManager::postUndo()      { eventManager->postEvent (std::make_shared<ActionUndoEvent>()); }
    void ActionManager::postRedo()      { eventManager->postEvent (std::make_shared<ActionRedoEvent>()); }

    void ActionManager::enterCommandLock()
    {
        document->getCommandLock().enter();
        ++commandLockDepth;
    }

    void ActionManager::leaveCommandLock()
    {
        // Only what this manager entered is left, so a stray post-execution event cannot
        // unbalance the document's lock.
        if (commandLockDepth > 0)
        {
            --commandLockDepth;
            document->getCommandLock().exit();
        }
    }

    void ActionManager::onEvent (EventBase& event)
    {
        const auto* actionEvent = dynamic_cast<const ActionEvent*> (&event);

        switch (event.getType())
        {
            case EventBase::preExecutionType:
                if (actionEvent != nullptr && document != nullptr)
                    if (auto action = findAction (actionEvent->getActionId()); action != nullptr && action->hasFlag (ActionBase::entersCommandLock))
                        enterCommandLock();

                break;

            case EventBase::executionType:
                if (actionEvent != nullptr)
                    perform (actionEvent->getContext(), actionEvent->isUndo(), false);

                break;

            case EventBase::postExecutionType:
                if (actionEvent != nullptr && document != nullptr)
                {
                    if (auto action = findAction (actionEvent->getActionId()))
                    {
                        document->notifyCaretChanged (action->hasFlag (ActionBase::announcesCaret), true);

                        if (action->hasFlag (ActionBase::leavesCommandLock))
                            leaveCommandLock();
                    }
                }

                break;

            case EventBase::undoType:
                if (historyIndex >= 1 && historyIndex - 1 < (int) history.size())
                    perform (history[(size_t) historyIndex - 1], true, false);

                break;

            case EventBase::redoType:
                if (historyIndex >= 0 && historyIndex < (int) history.size())
                    perform (history[(size_t) historyIndex], false, true);

                break;

            default:
                break;
        }
    }

    //==============================================================================
    bool ActionManager::perform (const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo)
    {
        const juce::ScopedLock sl (lock);
        const ScopedWaitCursor waitCursor;

        if (busy || context == nullptr)
            return false;

        const auto action = findAction (context->getActionId());

        if (action == nullptr)
            return false;

        const int actionId = action->getId();
        const auto nameParameters = makeParameters (actionId, "name", action->getName());

        if ((action->getFlags() & (juce::uint32) mask) == 0)
        {
            cmn::AppLog::logEvent ("act_m_no_avail", nameParameters, 1);
            return false;
        }

        if (document != nullptr)
        {
            if (! document->isEditingEnabled() && action->hasFlag (ActionBase::needsEditing))
            {
                cmn::AppLog::logEvent ("act_m_dis_edit", nameParameters);
                return false;
            }

            if (document->isPlaying() && action->hasFlag (ActionBase::refusedWhilePlaying))
            {
                cmn::AppLog::logEvent ("act_m_dis_play", nameParameters);
                return false;
            }
        }

        if (isIntercepted (actionId, context))
        {
            cmn::AppLog::logEvent ("act_m_intercept", nameParameters, 1);
            return false;
        }

        const char* const finishEvent = undo ? "act_m_undo_f" : (redo ? "act_m_redo_f" : "act_m_exec_f");
        const int lockDepthBefore = commandLockDepth;
        bool success = false, outcomeReported = false, threw = false;
        juce::String errorText;
        std::pair<int, int> countsBefore { 0, 0 };

        try
        {
            notifyPreExecution (actionId, context, undo, redo);
            countsBefore = countTracksAndMeasures (document);

            {
                const TimelineUpdatePause timelinesPaused;

                if (undo)
                {
                    cmn::AppLog::logEvent ("act_m_undo_s", nameParameters);
                    {
                        const juce::ScopedValueSetter<bool> busyWhileRunning (busy, true);
                        action->revert (context);
                    }
                    --historyIndex;
                    success = true;
                }
                else if (redo)
                {
                    cmn::AppLog::logEvent ("act_m_redo_s", nameParameters);
                    {
                        const juce::ScopedValueSetter<bool> busyWhileRunning (busy, true);
                        success = action->run (context);
                    }

                    if (success)
                        ++historyIndex;
                }
                else
                {
                    cmn::AppLog::logEvent ("act_m_exec_s", nameParameters);
                    success = executeAndRecord (action, context);
                }
            }

            cmn::AppLog::logEvent (finishEvent, makeParameters (actionId, "ok", success ? "y" : "n"));
            outcomeReported = true;

            if (success)
                notifyPostExecution (actionId, context, undo, redo);
        }
        catch (const ExceptionBase& e)      { threw = true; errorText = e.getMessage(); }
        catch (const std::exception& e)     { threw = true; errorText = e.what(); }
        catch (...)                         { threw = true; errorText = "unknown exception"; }

        if (threw)
        {
            if (! outcomeReported)
            {
                auto parameters = makeParameters (actionId, "ok", "n");
                parameters.set ("error", errorText);
                cmn::AppLog::logEvent (finishEvent, parameters);
            }

            success = false;
        }

        // A failed run sends no post-execution event: leave here what the pre-execution
        // handling entered for it.
        if (! success || threw)
            while (commandLockDepth > lockDepthBefore)
                leaveCommandLock();

        if (document != nullptr)
        {
            const auto countsAfter = countTracksAndMeasures (document);

            if (countsAfter.first != countsBefore.first)
                document->postUpdateEvent (UpdateEvent::scoreTrackCountChanged, false);

            if (countsAfter.second != countsBefore.second)
                document->postUpdateEvent (UpdateEvent::measureCountChanged, false);

            if (action->needsViewRefresh())
                document->flushDirtyMeasures (true);
        }

        return success;
    }

    bool ActionManager::executeAndRecord (const std::shared_ptr<ActionBase>& action, const std::shared_ptr<ActionContextBase>& context)
    {
        if (action == nullptr)
            return false;

        const juce::ScopedValueSetter<bool> busyWhileRunning (busy, true);
        const bool result = action->run (context);

        if (result && action->hasFlag (ActionBase::undoable))
        {
            history.insert (history.begin() + historyIndex, context);
            ++historyIndex;
            trimHistory();
        }

        return result;
    }

    void ActionManager::trimHistory()
    {
        // What could have been redone goes first; then the oldest entries beyond the limit.
        history.erase (history.begin() + historyIndex, history.end());

        const auto excess = (int) history.size() - juce::jmax (maxRecordedEntries, minKeptEntries);

        if (excess > 0)
        {
            history.erase (history.begin(), history.begin() + excess);
            historyIndex -= excess;
        }
    }

    void ActionManager::notifyPreExecution (int actionId, const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo)
    {
        eventManager->sendEvent (std::make_shared<ActionPreExecutionEvent> (actionId, context, undo, redo));
    }

    void ActionManager::notifyPostExecution (int actionId, const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo)
    {
        eventManager->sendEvent (std::make_shared<ActionPostExecutionEvent> (actionId, context, undo, redo));
    }

    void ActionManager::clearUndoHistory()
    {
        const ScopedWaitCursor waitCursor;
        const juce::ScopedLock sl (lock);

        if (history.empty() && historyIndex == 0)
            return;

        const bool couldUndoOrRedo = canUndo() || canRedo();
        history.clear();
        history.shrink_to_fit();
        historyIndex = 0;
        cmn::AppLog::logEvent ("act_m_clear_undo");

        if (couldUndoOrRedo)
            notifyPostExecution (clearedHistoryId, {}, false, false);
    }

    //==============================================================================
    namespace
    {
        /** The window of a modal command dialog. While it is modal, alert windows, call-outs and
            dragged components still get the mouse. */
        class ActionModalDialog : public juce::DialogWindow
        {
        public:
            explicit ActionModalDialog (juce::Component& content)
                : DialogWindow (content.getName(),
                                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                true, true, 1.0f)
            {
                setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
                setUsingNativeTitleBar (true);
                setAlwaysOnTop (isAnotherWindowOnTop());
                setContentOwned (&content, true);
                centreWithSize (content.getWidth(), content.getHeight());
                setResizable (false, false);
            }

            void closeButtonPressed() override
            {
                setVisible (false);         // hiding ends the modal state, which deletes the window
            }

            bool canModalEventBeSentToComponent (const juce::Component* target) override
            {
                for (auto* c = target; c != nullptr; c = c->getParentComponent())
                    if (dynamic_cast<const juce::AlertWindow*> (c) != nullptr
                         || dynamic_cast<const cmn::CallOutDialog*> (c) != nullptr
                         || dynamic_cast<const cmn::IDraggableComponent*> (c) != nullptr)
                        return true;

                return false;
            }

        private:
            /** Whether another top-level window of this process stays on top. */
            bool isAnotherWindowOnTop() const
            {
                auto& desktop = juce::Desktop::getInstance();

                for (int i = 0; i < desktop.getNumComponents(); ++i)
                    if (auto* c = desktop.getComponent (i); c != nullptr && c != this && c->isAlwaysOnTop())
                        return true;

                return false;
            }
        };
    }

    void ActionManager::showActionDialog (ActionDialog* dialog, juce::Component* anchor)
    {
        if (dialog == nullptr)
            return;

        dialog->updateSize();

        if (anchor != nullptr)
        {
            cmn::CallOutDialog::launchAsync (dialog->getName(), dialog, anchor->getScreenBounds(), nullptr);
            return;
        }

        juce::Component* mainWindow = nullptr;

        if (auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating()))
            mainWindow = app->getMainWindow();

        // No target area: the call-out is centred, inside the main window when there is one.
        cmn::CallOutDialog::launchAsync (dialog->getName(), dialog, {}, mainWindow);
    }

    void ActionManager::runTransportLoop (const MidiPlayerMode& mode, bool ask, juce::Component* anchor)
    {
        if (! ask)
        {
            postAction (std::make_shared<TransportLoopAction::ActionContext> (mode));
            return;
        }

        if (document == nullptr)
            return;

        auto current = document->getMidiPlayer().getMode();

        if (! current.loopOn || ! document->getSelection().empty())
        {
            if (isActionEnabled (TransportLoopAction::actionId))
                showActionDialog (new TransportLoopAction::Dialog (document, mode), anchor);

            return;
        }

        current.loopOn = false;
        current.loopType = 1;
        postAction (std::make_shared<TransportLoopAction::ActionContext> (current));
    }

    void ActionManager::showActionModalDialog (juce::Component* content)
    {
        if (content == nullptr || content->getWidth() <= 0 || content->getHeight() <= 0)
            return;

        auto* window = new ActionModalDialog (*content);
        window->enterModalState (true, nullptr, true);
    }
}
