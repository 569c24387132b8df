#include "commands/framework/ActionManager.h"

#include "commands/app/AudioTrackAddDataAction.h"
#include "commands/app/AudioTrackRemoveDataAction.h"
#include "commands/app/AudioTrackTimeOffsetAction.h"
#include "commands/app/AudioTrackVisiblyAction.h"
#include "commands/app/BpmCaunterAction.h"
#include "commands/app/CatchPlayheadAction.h"
#include "commands/app/CompactViewAction.h"
#include "commands/app/FileExitAction.h"
#include "commands/app/FileExportAction.h"
#include "commands/app/FileNewAction.h"
#include "commands/app/FileOpenAction.h"
#include "commands/app/FilePrintAction.h"
#include "commands/app/FilePropertiesAction.h"
#include "commands/app/FileSaveAction.h"
#include "commands/app/FileSaveAsAction.h"
#include "commands/app/HelpAboutAction.h"
#include "commands/app/HelpAction.h"
#include "commands/app/HelpCheckUpdatesAction.h"
#include "commands/app/HelpFeedbackAction.h"
#include "commands/app/HelpUserGuideAction.h"
#include "commands/app/MetrTrackToggleMuteAction.h"
#include "commands/app/OptionsAction.h"
#include "commands/app/OptionsDevicesAction.h"
#include "commands/app/OptionsKeysAction.h"
#include "commands/app/OptionsPlayAlongAction.h"
#include "commands/app/OptionsPluginsAction.h"
#include "commands/app/OptionsPrefsAction.h"
#include "commands/app/OptionsRecordingAction.h"
#include "commands/app/PlayTempoAction.h"
#include "commands/app/RecorderHistoryAction.h"
#include "commands/app/RecorderOptionsAction.h"
#include "commands/app/RecorderStartAction.h"
#include "commands/app/RecorderStopAction.h"
#include "commands/app/RecorderToggleAction.h"
#include "commands/app/SarnsetImportFromXmlAction.h"
#include "commands/app/ScoreTrackAddAction.h"
#include "commands/app/ScoreTrackCloneAction.h"
#include "commands/app/ScoreTrackCollapseAction.h"
#include "commands/app/ScoreTrackGoFirstAction.h"
#include "commands/app/ScoreTrackGoLastAction.h"
#include "commands/app/ScoreTrackGoNextAction.h"
#include "commands/app/ScoreTrackGoPrevAction.h"
#include "commands/app/ScoreTrackGoToAction.h"
#include "commands/app/ScoreTrackMoveDownAction.h"
#include "commands/app/ScoreTrackMoveUpAction.h"
#include "commands/app/ScoreTrackMuteAction.h"
#include "commands/app/ScoreTrackPropsAction.h"
#include "commands/app/ScoreTrackRemoveAction.h"
#include "commands/app/ScoreTrackSoloAction.h"
#include "commands/app/ScoreTrackTimeOffsetAction.h"
#include "commands/app/Set3dStringsReversedAction.h"
#include "commands/app/SetColorCodedTabsAction.h"
#include "commands/app/SetLeftHandFretboardAction.h"
#include "commands/app/ShowChordDiagramAction.h"
#include "commands/app/ShowChordNameAction.h"
#include "commands/app/ShowScoreAction.h"
#include "commands/app/ShowTablatureAction.h"
#include "commands/app/TimelineShowWaveformAction.h"
#include "commands/app/ToggleCountdownAction.h"
#include "commands/app/TrackBaseAction.h"
#include "commands/app/TrackChannelRouteLeftAction.h"
#include "commands/app/TrackChannelRouteNormalAction.h"
#include "commands/app/TrackChannelRouteRightAction.h"
#include "commands/app/TrackCollapseAllAction.h"
#include "commands/app/TrackCollapseExpandAllAction.h"
#include "commands/app/TrackExpandAllAction.h"
#include "commands/app/TrackInputModeAction.h"
#include "commands/app/TrackMetronomeSoundAction.h"
#include "commands/app/TrackSetColourAction.h"
#include "commands/app/TrackSetEqAction.h"
#include "commands/app/TrackSetGainAction.h"
#include "commands/app/TrackSetNameAction.h"
#include "commands/app/TrackSetPanAction.h"
#include "commands/app/TrackSetVolumeAction.h"
#include "commands/app/TrackToggleCollapseAction.h"
#include "commands/app/TrackToggleLockAction.h"
#include "commands/app/TrackToggleMuteAction.h"
#include "commands/app/TrackToggleSoloAction.h"
#include "commands/app/TrackToggleVisibleAction.h"
#include "commands/app/TransportLoopAction.h"
#include "commands/app/TransportPlayAction.h"
#include "commands/app/TransportSeekBackwardAction.h"
#include "commands/app/TransportSeekFirstAction.h"
#include "commands/app/TransportSeekForwardAction.h"
#include "commands/app/TransportSeekLastAction.h"
#include "commands/app/TransportStopAction.h"
#include "commands/app/TransposeAction.h"
#include "commands/app/ViewSetColorThemeAction.h"
#include "commands/app/ViewSetDarkThemeAction.h"
#include "commands/app/ViewSetEditorView.h"
#include "commands/app/ViewSetPlayer3DView.h"
#include "commands/app/ViewSetPlayerScoreView.h"
#include "commands/app/ViewSongRemarks.h"
#include "commands/app/ViewToggleBarWndAction.h"
#include "commands/app/ViewToggleBeatWndAction.h"
#include "commands/app/ViewToggleFretboardWndAction.h"
#include "commands/app/ViewToggleMatrixWndAction.h"
#include "commands/app/ViewToggleMixerWndAction.h"
#include "commands/app/ViewToggleNoteWndAction.h"
#include "commands/app/ViewTogglePedalboarsWndAction.h"
#include "commands/app/ViewTogglePianoWndAction.h"
#include "commands/app/ViewToggleTablatureWindowAction.h"
#include "commands/app/ViewToggleTimelineWndAction.h"
#include "commands/app/ViewToggleTrackWndAction.h"
#include "commands/app/VornShowTunerPopupAction.h"
#include "commands/app/VornTrackAddPresetAction.h"
#include "commands/app/VornTrackRemovePresetAction.h"
#include "commands/app/VornTrackSetPresetAction.h"
#include "commands/app/VornTrackVisiblyAction.h"
#include "commands/dialogs/ClefPanel.h"
#include "commands/dialogs/DurationComboSelector.h"
#include "commands/dialogs/ScaleSelector.h"
#include "commands/edit/AddMarkerAction.h"
#include "commands/edit/AddMeasureAction.h"
#include "commands/edit/AddNoteAction.h"
#include "commands/edit/AddNoteByFretAction.h"
#include "commands/edit/AddNoteByFretBase.h"
#include "commands/edit/AddNoteByFretNumPadAction.h"
#include "commands/edit/AddNoteByScoreAction.h"
#include "commands/edit/BeatToggleAccentedAction.h"
#include "commands/edit/BeatToggleHAccentedAction.h"
#include "commands/edit/ChangeAltRepeatAction.h"
#include "commands/edit/ChangeChordAction.h"
#include "commands/edit/ChangeClefAction.h"
#include "commands/edit/ChangeCloseRepeatAction.h"
#include "commands/edit/ChangeDivisionTypeAction.h"
#include "commands/edit/ChangeDottedAction.h"
#include "commands/edit/ChangeDoubleDottedAction.h"
#include "commands/edit/ChangeDownstrokeAction.h"
#include "commands/edit/ChangeDurationAction.h"
#include "commands/edit/ChangeDynamicAction.h"
#include "commands/edit/ChangeKeySignAction.h"
#include "commands/edit/ChangeOpenRepeatAction.h"
#include "commands/edit/ChangeTempoAction.h"
#include "commands/edit/ChangeTextAction.h"
#include "commands/edit/ChangeTiedAction.h"
#include "commands/edit/ChangeTimeSignatureAction.h"
#include "commands/edit/ChangeTripletFeelAction.h"
#include "commands/edit/ChangeUpstrokeAction.h"
#include "commands/edit/ClearBeatAction.h"
#include "commands/edit/ClearMeasureAction.h"
#include "commands/edit/CopyAction.h"
#include "commands/edit/CutAction.h"
#include "commands/edit/EditMarkerAction.h"
#include "commands/edit/EditMarkerDialog.h"
#include "commands/edit/EffectChangeAccentedAction.h"
#include "commands/edit/EffectChangeActionBase.h"
#include "commands/edit/EffectChangeBendAction.h"
#include "commands/edit/EffectChangeDeadAction.h"
#include "commands/edit/EffectChangeFadeInAction.h"
#include "commands/edit/EffectChangeFadeOutAction.h"
#include "commands/edit/EffectChangeGhostAction.h"
#include "commands/edit/EffectChangeGraceAction.h"
#include "commands/edit/EffectChangeHammerAction.h"
#include "commands/edit/EffectChangeHarmonicAction.h"
#include "commands/edit/EffectChangeHeavilyAccented.h"
#include "commands/edit/EffectChangeLegatoAction.h"
#include "commands/edit/EffectChangeLetRingAction.h"
#include "commands/edit/EffectChangePalmMuteAction.h"
#include "commands/edit/EffectChangePoppingAction.h"
#include "commands/edit/EffectChangeSlappingAction.h"
#include "commands/edit/EffectChangeSlideAction.h"
#include "commands/edit/EffectChangeStaccatoAction.h"
#include "commands/edit/EffectChangeTappingAction.h"
#include "commands/edit/EffectChangeTremoloBarAction.h"
#include "commands/edit/EffectChangeTremoloPickingAction.h"
#include "commands/edit/EffectChangeTrillAction.h"
#include "commands/edit/EffectChangeVibratoAction.h"
#include "commands/edit/GotoAction.h"
#include "commands/edit/GotoFirstMarkerAction.h"
#include "commands/edit/GotoLastMarkerAction.h"
#include "commands/edit/GotoMarkerAction.h"
#include "commands/edit/GotoNextMarkerAction.h"
#include "commands/edit/GotoPrevMarkerAction.h"
#include "commands/edit/InsertNoteAction.h"
#include "commands/edit/MoveBeatsLeftAction.h"
#include "commands/edit/MoveBeatsRightAction.h"
#include "commands/edit/MoveCaretDownAction.h"
#include "commands/edit/MoveCaretLeftAction.h"
#include "commands/edit/MoveCaretRightAction.h"
#include "commands/edit/MoveCaretUpAction.h"
#include "commands/edit/PasteAction.h"
#include "commands/edit/PasteSpecialAction.h"
#include "commands/edit/RemoveMarkerAction.h"
#include "commands/edit/RemoveMeasureAction.h"
#include "commands/edit/RemoveNoteAction.h"
#include "commands/edit/SelectAllAction.h"
#include "commands/edit/SemitoneDownAction.h"
#include "commands/edit/SemitoneUpAction.h"
#include "commands/edit/StringDownAction.h"
#include "commands/edit/StringUpAction.h"
#include "commands/edit/ToggleDownPickAction.h"
#include "commands/edit/ToggleNaturalKeyAction.h"
#include "commands/edit/ToggleScoreEditionModeAction.h"
#include "commands/edit/ToggleUpPickAction.h"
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
#include "score/doc/AudioRecorder.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "score/model/Stroke.h"
#include "score/model/Track.h"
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

        // The log's parameters are only put together while the log is open.
        const auto logWithName = [&action, actionId] (const char* eventName, int eventType = 0)
        {
            if (cmn::AppLog::isOpen())
                cmn::AppLog::logEvent (eventName, makeParameters (actionId, "name", action->getName()), eventType);
        };

        if ((action->getFlags() & (juce::uint32) mask) == 0)
        {
            logWithName ("act_m_no_avail", 1);
            return false;
        }

        if (document != nullptr)
        {
            if (! document->isEditingEnabled() && action->hasFlag (ActionBase::needsEditing))
            {
                logWithName ("act_m_dis_edit");
                return false;
            }

            if (document->isPlaying() && action->hasFlag (ActionBase::refusedWhilePlaying))
            {
                logWithName ("act_m_dis_play");
                return false;
            }
        }

        if (isIntercepted (actionId, context))
        {
            logWithName ("act_m_intercept", 1);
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
                    logWithName ("act_m_undo_s");
                    {
                        const juce::ScopedValueSetter<bool> busyWhileRunning (busy, true);
                        action->revert (context);
                    }
                    --historyIndex;
                    success = true;
                }
                else if (redo)
                {
                    logWithName ("act_m_redo_s");
                    {
                        const juce::ScopedValueSetter<bool> busyWhileRunning (busy, true);
                        success = action->run (context);
                    }

                    if (success)
                        ++historyIndex;
                }
                else
                {
                    logWithName ("act_m_exec_s");
                    success = executeAndRecord (action, context);
                }
            }

            if (cmn::AppLog::isOpen())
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
        showDialogPanel (dialog, anchor);
    }

    void ActionManager::showDialogPanel (cmn::AppDialogPanel* dialog, juce::Component* anchor)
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

    //==============================================================================
    void ActionManager::runCopy()
    {
        postAction (CopyAction::makeContext (false));
    }

    void ActionManager::runCopyMultitrack()
    {
        postAction (CopyAction::makeContext (true));
    }

    void ActionManager::runCut()
    {
        postAction (CutAction::makeContext (false));
    }

    void ActionManager::runCutMultitrack()
    {
        postAction (CutAction::makeContext (true));
    }

    void ActionManager::runPaste()
    {
        postAction (PasteAction::makeContext (false));
    }

    void ActionManager::runPasteSpecial (int copies, bool replaceExisting)
    {
        if (copies < 1)
        {
            if (isActionEnabled (PasteSpecialAction::actionId))
                showActionDialog (new PasteSpecialAction::Dialog (document), nullptr);

            return;
        }

        postAction (PasteSpecialAction::makeContext (copies, replaceExisting));
    }

    void ActionManager::runGoto (int measureNumber, juce::Component* anchor)
    {
        if (measureNumber < 1)
        {
            if (isActionEnabled (GotoAction::actionId))
                showActionDialog (new GotoAction::Dialog (document), anchor);

            return;
        }

        postAction (GotoAction::makeContext (measureNumber));
    }

    //==============================================================================
    void ActionManager::runAddMarker (int measureNumber, const juce::String& name, const juce::String& title, juce::uint32 colour)
    {
        postAction (AddMarkerAction::makeContext (resolveMeasureNumber (measureNumber), name, title, colour));
    }

    void ActionManager::runAddMarkerDialog (juce::Component* anchor)
    {
        if (isActionEnabled (AddMarkerAction::actionId))
            showActionDialog (new EditMarkerDialog (document, AddMarkerAction::actionId, -1), anchor);
    }

    void ActionManager::runEditMarker (int measureNumber, int targetMeasureNumber, const juce::String& name,
                                       const juce::String& title, juce::uint32 colour)
    {
        postAction (EditMarkerAction::makeContext (measureNumber, resolveMeasureNumber (targetMeasureNumber), name, title.trim(), colour));
    }

    void ActionManager::runEditMarkerDialog (juce::Component* anchor, int measureNumber)
    {
        if (measureNumber < 1)
        {
            if (! isActionEnabled (EditMarkerAction::actionId))
                return;

            measureNumber = resolveMeasureNumber (measureNumber);
        }

        showActionDialog (new EditMarkerDialog (document, EditMarkerAction::actionId, measureNumber), anchor);
    }

    void ActionManager::runRemoveMarker (int measureNumber)
    {
        postAction (RemoveMarkerAction::makeContext (resolveMeasureNumber (measureNumber)));
    }

    void ActionManager::runGotoMarker (int measureNumber)
    {
        postAction (GotoMarkerAction::makeContext (resolveMeasureNumber (measureNumber)));
    }

    void ActionManager::runGotoPrevMarker()
    {
        postAction (GotoPrevMarkerAction::makeContext (resolveMeasureNumber (-1)));
    }

    void ActionManager::runGotoNextMarker()
    {
        postAction (GotoNextMarkerAction::makeContext (resolveMeasureNumber (-1)));
    }

    //==============================================================================
    void ActionManager::runAddMeasure (int position, int count)
    {
        if (position < 1 || count < 1)
        {
            showActionDialog (new AddMeasureAction::Dialog (document), nullptr);
            return;
        }

        postAction (AddMeasureAction::makeContext (position, count));
    }

    void ActionManager::runAddMeasureDialog (juce::Component* anchor)
    {
        showActionDialog (new AddMeasureAction::Dialog (document), anchor);
    }

    void ActionManager::runChangeClef (int clef, juce::Component* anchor)
    {
        if (clef == -1)
        {
            if (! isActionEnabled (ChangeClefAction::actionId))
                return;

            int caretClef = 0;

            if (document != nullptr)
                if (const auto& measure = document->getCaret()->getMeasure())
                    caretClef = measure->getClef();

            auto* dialog = new ChangeClefAction::Dialog (document, getActionDescription (ChangeClefAction::actionId),
                                                         cmn::AppDialogPanel::applyButton, caretClef);
            dialog->setContent (std::make_unique<ClefPanel> (caretClef));
            showActionDialog (dialog, anchor);
            return;
        }

        postAction (ChangeClefAction::makeContext (clef));
    }

    void ActionManager::runChangeTempo (int tempo, int applyOption, int measureNumber, juce::Component* anchor)
    {
        if (applyOption == 0)
        {
            if (isActionEnabled (ChangeTempoAction::actionId))
                showActionDialog (new ChangeTempoAction::Dialog (document, tempo), anchor);

            return;
        }

        postAction (ChangeTempoAction::makeContext (tempo, applyOption, measureNumber));
    }

    void ActionManager::runChangeTimeSignature (int numerator, int denominator, int applyOption, juce::Component* anchor)
    {
        if (applyOption == 0)
        {
            if (isActionEnabled (ChangeTimeSignatureAction::actionId))
                showActionDialog (new ChangeTimeSignatureAction::Dialog (document, numerator, denominator), anchor);

            return;
        }

        postAction (ChangeTimeSignatureAction::makeContext (numerator, denominator));
    }

    void ActionManager::runChangeKeySign (int keySignature, int trackNumber, int measureNumber, juce::Component* anchor)
    {
        if (keySignature == -1)
        {
            if (isActionEnabled (ChangeKeySignAction::actionId))
                showActionDialog (new ChangeKeySignAction::Dialog (document, -1, trackNumber, measureNumber), anchor);

            return;
        }

        postAction (ChangeKeySignAction::makeContext (keySignature, trackNumber, measureNumber));
    }

    void ActionManager::runChangeTripletFeel (int tripletFeel, int measureNumber, juce::Component* anchor)
    {
        if (tripletFeel < 0)
        {
            if (isActionEnabled (ChangeTripletFeelAction::actionId))
                showActionDialog (new ChangeTripletFeelAction::Dialog (document, measureNumber), anchor);

            return;
        }

        postAction (ChangeTripletFeelAction::makeContext (tripletFeel, measureNumber));
    }

    void ActionManager::runChangeOpenRepeat()
    {
        postAction (ChangeOpenRepeatAction::makeContext (-1));
    }

    void ActionManager::runChangeAltRepeat (int endingsMask, int measureNumber, juce::Component* anchor)
    {
        if (endingsMask < 0)
        {
            if (isActionEnabled (ChangeAltRepeatAction::actionId))
                showActionDialog (new ChangeAltRepeatAction::Dialog (document, measureNumber), anchor);

            return;
        }

        postAction (ChangeAltRepeatAction::makeContext (endingsMask, measureNumber));
    }

    void ActionManager::runChangeCloseRepeat (int repeatCount, int measureNumber, juce::Component* anchor)
    {
        if (repeatCount < 0)
        {
            if (isActionEnabled (ChangeCloseRepeatAction::actionId))
                showActionDialog (new ChangeCloseRepeatAction::Dialog (document, measureNumber), anchor);

            return;
        }

        postAction (ChangeCloseRepeatAction::makeContext (repeatCount, measureNumber));
    }

    //==============================================================================
    void ActionManager::runChangeText (const juce::String& text, bool clear, juce::Component* anchor)
    {
        if (text.isEmpty() && ! clear)
        {
            if (isActionEnabled (ChangeTextAction::actionId))
                showActionDialog (new ChangeTextAction::Dialog (document), anchor);

            return;
        }

        postAction (ChangeTextAction::makeContext (text, clear));
    }

    void ActionManager::runChangeChord (const std::shared_ptr<Chord>& chord, bool clear, juce::Component* anchor)
    {
        if (chord == nullptr && ! clear)
        {
            if (isActionEnabled (ChangeChordAction::actionId))
                showActionDialog (new ChangeChordAction::Dialog (document), anchor);

            return;
        }

        postAction (ChangeChordAction::makeContext (chord, clear));
    }

    void ActionManager::runChangeDuration (int noteValue)
    {
        if (noteValue < 0)
        {
            if (! isActionEnabled (ChangeDurationAction::actionId))
                return;

            auto* dialog = new ChangeDurationAction::Dialog (document, getActionDescription (ChangeDurationAction::actionId),
                                                             cmn::AppDialogPanel::closeButton);
            dialog->setContent (std::make_unique<DurationComboSelector> (document));
            showActionDialog (dialog, nullptr);
            return;
        }

        postAction (ChangeDurationAction::makeContext (noteValue));
    }

    void ActionManager::runChangeDivisionType (int enters, int times, juce::Component* anchor)
    {
        if (enters < 0 || times < 0)
        {
            if (isActionEnabled (ChangeDivisionTypeAction::actionId))
                showActionDialog (new ChangeDivisionTypeAction::Dialog (document), anchor);

            return;
        }

        postAction (ChangeDivisionTypeAction::makeContext (enters, times));
    }

    void ActionManager::runChangeDynamic (int velocity)
    {
        if (velocity < 0)
        {
            if (isActionEnabled (ChangeDynamicAction::actionId))
                showActionDialog (new ChangeDynamicAction::Dialog (document), nullptr);

            return;
        }

        postAction (ChangeDynamicAction::makeContext (velocity));
    }

    namespace
    {
        /** Seeds a stroke dialog with the stroke of the caret's beat, when it has one, and
            selects its duration. */
        template <typename StrokeDialog>
        StrokeDialog* makeStrokeDialog (SongDoc* document, const juce::String& title)
        {
            auto* dialog = new StrokeDialog (document, title);

            if (document != nullptr)
            {
                if (auto* beat = document->getCaret()->getBeat())
                {
                    const auto& stroke = beat->getStroke();

                    if (stroke.getDirection() != 0)
                    {
                        dialog->strokeDuration = stroke.getValue();
                        dialog->direction = stroke.getDirection();
                    }
                }
            }

            dialog->setDuration (Duration (dialog->strokeDuration));
            return dialog;
        }
    }

    void ActionManager::runChangeDownstroke (int strokeDuration, int direction, juce::Component* anchor)
    {
        if (strokeDuration < 0)
        {
            if (isActionEnabled (ChangeDownstrokeAction::actionId))
                showActionDialog (makeStrokeDialog<ChangeDownstrokeAction::Dialog> (document, getActionDescription (ChangeDownstrokeAction::actionId)),
                                  anchor);

            return;
        }

        postAction (ChangeDownstrokeAction::makeContext (strokeDuration, direction));
    }

    void ActionManager::runChangeUpstroke (juce::Component* anchor)
    {
        if (isActionEnabled (ChangeUpstrokeAction::actionId))
            showActionDialog (makeStrokeDialog<ChangeUpstrokeAction::Dialog> (document, getActionDescription (ChangeUpstrokeAction::actionId)),
                              anchor);
    }

    //==============================================================================
    void ActionManager::runAddNote (const std::shared_ptr<Voice>& voice, const std::shared_ptr<Note>& note, const Duration& duration,
                                    juce::int64 songManagerValue, int velocity, int audition)
    {
        postAction (AddNoteAction::makeContext (voice, note, duration, songManagerValue, velocity, audition != 0));
    }

    void ActionManager::runInsertNote (const std::shared_ptr<Measure>& measure, int firstValue, juce::int64 secondValue,
                                       juce::int64 thirdValue, int fourthValue)
    {
        postAction (InsertNoteAction::makeContext (measure, firstValue, secondValue, thirdValue, fourthValue, true));
    }

    void ActionManager::runRemoveNote (const std::shared_ptr<Note>& note)
    {
        postAction (RemoveNoteAction::makeContext (note == nullptr && document != nullptr ? document->getCaret()->getNote() : note));
    }

    void ActionManager::runAddNoteByFret (int digit, bool fromNumericPad)
    {
        const int id = (fromNumericPad ? AddNoteByFretNumPadAction::firstActionId : AddNoteByFretAction::firstActionId) + digit;
        postAction (std::make_shared<AddNoteByFretBase::ActionContext> (id, digit, true));
    }

    //==============================================================================
    void ActionManager::runEffectChangeBend (const std::shared_ptr<EffectBend>& effect)
    {
        postAction (EffectChangeBendAction::makeContext (effect));
    }

    void ActionManager::runEffectChangeBendDialog (juce::Component* anchor)
    {
        showActionDialog (new EffectChangeBendAction::Dialog (document), anchor);
    }

    void ActionManager::runEffectChangeTremoloBar (const std::shared_ptr<EffectTremoloBar>& effect)
    {
        postAction (EffectChangeTremoloBarAction::makeContext (effect));
    }

    void ActionManager::runEffectChangeTremoloBarDialog (juce::Component* anchor)
    {
        showActionDialog (new EffectChangeTremoloBarAction::Dialog (document), anchor);
    }

    void ActionManager::runEffectChangeGrace (const std::shared_ptr<EffectGrace>& effect)
    {
        postAction (EffectChangeGraceAction::makeContext (effect));
    }

    void ActionManager::runEffectChangeHarmonic (const std::shared_ptr<EffectHarmonic>& effect)
    {
        postAction (EffectChangeHarmonicAction::makeContext (effect));
    }

    void ActionManager::runEffectChangeTrill (const std::shared_ptr<EffectTrill>& effect)
    {
        postAction (EffectChangeTrillAction::makeContext (effect));
    }

    void ActionManager::runEffectChangeTremoloPicking (const std::shared_ptr<EffectTremoloPicking>& effect)
    {
        postAction (EffectChangeTremoloPickingAction::makeContext (effect));
    }

    void ActionManager::runEffectChangeGraceDialog (juce::Component* anchor)
    {
        showActionDialog (new EffectChangeGraceAction::Dialog (document), anchor);
    }

    void ActionManager::runEffectChangeHarmonicDialog (juce::Component* anchor)
    {
        showActionDialog (new EffectChangeHarmonicAction::Dialog (document), anchor);
    }

    void ActionManager::runEffectChangeTrillDialog (juce::Component* anchor)
    {
        showActionDialog (new EffectChangeTrillAction::Dialog (document), anchor);
    }

    void ActionManager::runEffectChangeTremoloPickingDialog (juce::Component* anchor)
    {
        showActionDialog (new EffectChangeTremoloPickingAction::Dialog (document), anchor);
    }

    //==============================================================================
    void ActionManager::runSetLeftHandFretboard (bool newState)
    {
        auto context = std::make_shared<SetLeftHandFretboardAction::ActionContext>();
        context->newState = newState;
        postAction (context);
    }

    void ActionManager::runSetColorCodedTabs (bool newState)
    {
        auto context = std::make_shared<SetColorCodedTabsAction::ActionContext>();
        context->newState = newState;
        postAction (context);
    }

    void ActionManager::runSet3dStringsReversed (bool newState)
    {
        auto context = std::make_shared<Set3dStringsReversedAction::ActionContext>();
        context->newState = newState;
        postAction (context);
    }

    void ActionManager::runPlayTempo (int ratePercent)
    {
        auto context = std::make_shared<PlayTempoAction::ActionContext>();
        context->newRate = ratePercent;
        context->oldRate = -1;
        postAction (context);
    }

    //==============================================================================
    void ActionManager::runScoreTrackAdd()
    {
        if (isActionEnabled (ScoreTrackAddAction::actionId))
            showActionDialog (new ScoreTrackAddAction::Dialog (document), nullptr);
    }

    void ActionManager::runScoreTrackRemove (int trackNumber)
    {
        auto context = std::make_shared<ScoreTrackRemoveAction::ActionContext>();
        context->trackNumber = trackNumber;
        postAction (context);
    }

    void ActionManager::runScoreTrackMute (const std::shared_ptr<Track>& track)
    {
        auto context = std::make_shared<ScoreTrackMuteAction::ActionContext>();
        context->trackNumber = track != nullptr ? track->getNumber() : -1;
        postAction (context);
    }

    void ActionManager::runScoreTrackSolo (const std::shared_ptr<Track>& track)
    {
        auto context = std::make_shared<ScoreTrackSoloAction::ActionContext>();
        context->trackNumber = track != nullptr ? track->getNumber() : -1;
        postAction (context);
    }

    void ActionManager::runScoreTrackProps (const std::shared_ptr<Track>& track, juce::Component* anchor)
    {
        if (isActionEnabled (ScoreTrackPropsAction::actionId))
            showActionDialog (new ScoreTrackPropsAction::Dialog (document, track), anchor);
    }

    void ActionManager::runScoreTrackGoTo (int trackNumber)
    {
        auto context = std::make_shared<ScoreTrackGoToAction::ActionContext>();
        context->trackLeft = -1;
        context->trackNumber = trackNumber;
        postAction (context);
    }

    void ActionManager::runScoreTrackCollapse (int trackNumber)
    {
        auto context = std::make_shared<ScoreTrackCollapseAction::ActionContext>();
        context->trackNumber = trackNumber;
        postAction (context);
    }

    void ActionManager::runScoreTrackTimeOffset (int trackNumber, double timeOffset)
    {
        auto context = std::make_shared<ScoreTrackTimeOffsetAction::ActionContext>();
        context->trackNumber = trackNumber;
        context->timeOffset = timeOffset;
        postAction (context);
    }

    //==============================================================================
    void ActionManager::runSarnsetImportFromXml (const juce::String& xmlText)
    {
        auto context = std::make_shared<SarnsetImportFromXmlAction::ActionContext>();
        context->xmlText = xmlText;
        context->previousList = SarnsetImportFromXmlAction::notYetRead;
        postAction (context);
    }

    void ActionManager::runRecorderOptions (juce::Component* anchor)
    {
        if (document == nullptr)
            return;

        if (document->getRecorder().getRecordingPresets().isEmpty())
        {
            runOptionsRecording();
            return;
        }

        showActionDialog (new RecorderOptionsAction::Dialog (document), anchor);
    }

    void ActionManager::runRecorderHistory (juce::Component* anchor)
    {
        showActionDialog (new RecorderHistoryAction::Dialog (document), anchor);
    }

    void ActionManager::runScaleSelector (juce::Component* anchor)
    {
        showDialogPanel (new ScaleSelector (document, anchor == nullptr), anchor);
    }

    void ActionManager::runTranspose (int scope, int semitones, bool keepStrings, bool transposeChords)
    {
        auto context = std::make_shared<TransposeAction::ActionContext>();
        context->scope = scope;
        context->semitones = semitones;
        context->keepStrings = keepStrings;
        context->transposeChords = transposeChords;
        postAction (context);
    }

    void ActionManager::runTransposeDialog()
    {
        showActionDialog (new TransposeAction::Dialog (document), nullptr);
    }

    void ActionManager::runBpmCaunter()
    {
        showActionDialog (new BpmCaunterAction::Dialog (document), nullptr);
    }

    //==============================================================================
    namespace
    {
        std::shared_ptr<TrackBaseAction::ActionContext> makeTrackContext (int actionId, int trackNumber)
        {
            auto context = std::make_shared<TrackBaseAction::ActionContext> (actionId);
            context->trackNumber = trackNumber;
            return context;
        }

        std::shared_ptr<TrackInputModeAction::ActionContext> makeInputModeContext (int actionId, int trackNumber, int mode)
        {
            auto context = std::make_shared<TrackInputModeAction::ActionContext> (actionId);
            context->trackNumber = trackNumber;
            context->oldMode = -1;
            context->newMode = mode;
            return context;
        }

        template <typename Action>
        std::shared_ptr<typename Action::ActionContext> makeTrackValueContext (int trackNumber, float newValue, float oldValue)
        {
            auto context = std::make_shared<typename Action::ActionContext>();
            context->trackNumber = trackNumber;
            context->newValue = newValue;
            context->oldValue = oldValue;
            return context;
        }

        std::shared_ptr<VornTrackSetPresetAction::ActionContext> makePresetContext (int actionId, int trackNumber, int measureNumber,
                                                                                    const std::shared_ptr<FxSet>& preset)
        {
            auto context = std::make_shared<VornTrackSetPresetAction::ActionContext> (actionId);
            context->trackNumber = trackNumber;
            context->measureNumber = measureNumber;
            context->presetIndex = -1;
            context->preset = preset;
            return context;
        }

        std::shared_ptr<TrackCollapseExpandAllAction::ActionContext> makeCollapseAllContext (int actionId, bool collapse)
        {
            auto context = std::make_shared<TrackCollapseExpandAllAction::ActionContext> (actionId);
            context->collapse = collapse;
            return context;
        }
    }

    void ActionManager::runTrackToggleVisible (int trackNumber)
    {
        postAction (makeTrackContext (TrackToggleVisibleAction::actionId, trackNumber));
    }

    void ActionManager::runTrackToggleCollapse (int trackNumber)
    {
        postAction (makeTrackContext (TrackToggleCollapseAction::actionId, trackNumber));
    }

    void ActionManager::runTrackToggleMute (int trackNumber)
    {
        auto context = std::make_shared<TrackToggleMuteAction::ActionContext> (TrackToggleMuteAction::actionId);
        context->trackNumber = trackNumber;
        postAction (context);
    }

    void ActionManager::runTrackToggleSolo (int trackNumber)
    {
        auto context = std::make_shared<TrackToggleSoloAction::ActionContext>();
        context->trackNumber = trackNumber;
        postAction (context);
    }

    void ActionManager::runTrackToggleLock (int trackNumber)
    {
        postAction (makeTrackContext (TrackToggleLockAction::actionId, trackNumber));
    }

    void ActionManager::runTrackSetGain (int trackNumber, float newValue, float oldValue)
    {
        postAction (makeTrackValueContext<TrackSetGainAction> (trackNumber, newValue, oldValue));
    }

    void ActionManager::runTrackSetPan (int trackNumber, float newValue, float oldValue)
    {
        postAction (makeTrackValueContext<TrackSetPanAction> (trackNumber, newValue, oldValue));
    }

    void ActionManager::runTrackSetVolume (int trackNumber, float newValue, float oldValue)
    {
        postAction (makeTrackValueContext<TrackSetVolumeAction> (trackNumber, newValue, oldValue));
    }

    void ActionManager::runTrackSetEq (int trackNumber, juce::Component* anchor)
    {
        showActionDialog (new TrackSetEqAction::Dialog (document, trackNumber), anchor);
    }

    void ActionManager::runTrackSetName (int trackNumber, const juce::String& newName)
    {
        auto context = std::make_shared<TrackSetNameAction::ActionContext>();
        context->trackNumber = trackNumber;
        context->newName = newName;
        postAction (context);
    }

    void ActionManager::runTrackSetColour (int trackNumber, juce::uint32 newColour)
    {
        auto context = std::make_shared<TrackSetColourAction::ActionContext>();
        context->trackNumber = trackNumber;
        context->oldColour = TrackSetColourAction::noColour;
        context->newColour = newColour;
        postAction (context);
    }

    void ActionManager::runAudioTrackVisibly()
    {
        postAction (makeTrackContext (AudioTrackVisiblyAction::actionId, firstBackingTrackNumber));
    }

    void ActionManager::runAudioTrackAddData (const juce::String& file)
    {
        auto context = std::make_shared<AudioTrackAddDataAction::AddTrackAudioContext>();
        context->file = file;
        postAction (context);
    }

    void ActionManager::runAudioTrackRemoveData()
    {
        postAction (std::make_shared<AudioTrackRemoveDataAction::RemoveTrackAudioContext>());
    }

    void ActionManager::runTrackChannelRouteNormal (int trackNumber)
    {
        postAction (makeInputModeContext (TrackChannelRouteNormalAction::actionId, trackNumber, 0));
    }

    void ActionManager::runTrackChannelRouteLeft (int trackNumber)
    {
        postAction (makeInputModeContext (TrackChannelRouteLeftAction::actionId, trackNumber, 1));
    }

    void ActionManager::runTrackChannelRouteRight (int trackNumber)
    {
        postAction (makeInputModeContext (TrackChannelRouteRightAction::actionId, trackNumber, 2));
    }

    void ActionManager::runAudioTrackTimeOffset (double seconds)
    {
        auto context = std::make_shared<AudioTrackTimeOffsetAction::ActionContext>();
        context->newOffset = seconds;
        context->oldOffset = seconds;
        postAction (context);
    }

    void ActionManager::runVornTrackVisibly()
    {
        postAction (makeTrackContext (VornTrackVisiblyAction::actionId, playAlongTrackNumber));
    }

    void ActionManager::runVornTrackAddPreset (int trackNumber, const std::shared_ptr<FxSet>& preset, int measureNumber)
    {
        postAction (makePresetContext (VornTrackAddPresetAction::actionId, trackNumber, measureNumber, preset));
    }

    void ActionManager::runVornTrackAddPresetDialog (int trackNumber, int measureNumber)
    {
        showActionModalDialog (new VornTrackSetPresetAction::ModalDialog (document, trackNumber, measureNumber, true));
    }

    void ActionManager::runVornTrackEditPresetDialog (int trackNumber, int measureNumber)
    {
        showActionModalDialog (new VornTrackSetPresetAction::ModalDialog (document, trackNumber, measureNumber, false));
    }

    void ActionManager::runVornTrackRemovePreset (int trackNumber, int measureNumber)
    {
        postAction (makePresetContext (VornTrackRemovePresetAction::actionId, trackNumber, measureNumber, {}));
    }

    void ActionManager::runMetronomeToggleMute()
    {
        auto context = std::make_shared<TrackToggleMuteAction::ActionContext> (MetrTrackToggleMuteAction::actionId);
        context->trackNumber = metronomeTrackNumber;
        postAction (context);
    }

    void ActionManager::runMetronomeSoundType (int trackNumber, int soundType)
    {
        postAction (makeInputModeContext (TrackMetronomeSoundAction::actionId, trackNumber, soundType));
    }

    void ActionManager::runTrackCollapseAll()
    {
        postAction (makeCollapseAllContext (TrackCollapseAllAction::actionId, true));
    }

    void ActionManager::runTrackExpandAll()
    {
        postAction (makeCollapseAllContext (TrackExpandAllAction::actionId, false));
    }

    //==============================================================================
    void ActionManager::runSelectAll()
    {
        postAction (std::make_shared<SelectAllAction::ActionContext>());
    }

    void ActionManager::runToggleScoreEditionMode()
    {
        postAction (std::make_shared<ToggleScoreEditionModeAction::ActionContext>());
    }

    void ActionManager::runToggleNaturalKey()
    {
        postAction (std::make_shared<ToggleNaturalKeyAction::ActionContext>());
    }

    void ActionManager::runMoveCaretDown()
    {
        postAction (std::make_shared<MoveCaretDownAction::ActionContext>());
    }

    void ActionManager::runMoveCaretUp()
    {
        postAction (std::make_shared<MoveCaretUpAction::ActionContext>());
    }

    void ActionManager::runMoveCaretLeft()
    {
        postAction (std::make_shared<MoveCaretLeftAction::ActionContext>());
    }

    void ActionManager::runMoveCaretRight()
    {
        postAction (std::make_shared<MoveCaretRightAction::ActionContext>());
    }

    void ActionManager::runGotoFirstMarker()
    {
        postAction (std::make_shared<GotoFirstMarkerAction::ActionContext>());
    }

    void ActionManager::runGotoLastMarker()
    {
        postAction (std::make_shared<GotoLastMarkerAction::ActionContext>());
    }

    void ActionManager::runClearMeasure()
    {
        postAction (ClearMeasureAction::makeContext (false));
    }

    void ActionManager::runRemoveMeasure()
    {
        postAction (RemoveMeasureAction::makeContext (false));
    }

    void ActionManager::runClearBeat()
    {
        postAction (std::make_shared<ClearBeatAction::ActionContext>());
    }

    void ActionManager::runMoveBeatsLeft()
    {
        postAction (std::make_shared<MoveBeatsLeftAction::ActionContext>());
    }

    void ActionManager::runMoveBeatsRight()
    {
        postAction (std::make_shared<MoveBeatsRightAction::ActionContext>());
    }

    void ActionManager::runChangeDotted()
    {
        postAction (std::make_shared<ChangeDottedAction::ActionContext>());
    }

    void ActionManager::runChangeDoubleDotted()
    {
        postAction (std::make_shared<ChangeDoubleDottedAction::ActionContext>());
    }

    void ActionManager::runChangeTied()
    {
        postAction (std::make_shared<ChangeTiedAction::ActionContext>());
    }

    void ActionManager::runBeatToggleAccented()
    {
        postAction (std::make_shared<BeatToggleAccentedAction::ActionContext>());
    }

    void ActionManager::runBeatToggleHAccented()
    {
        postAction (std::make_shared<BeatToggleHAccentedAction::ActionContext>());
    }

    void ActionManager::runToggleDownPick()
    {
        postAction (std::make_shared<ToggleDownPickAction::ActionContext>());
    }

    void ActionManager::runToggleUpPick()
    {
        postAction (std::make_shared<ToggleUpPickAction::ActionContext>());
    }

    void ActionManager::runAddNoteByScore()
    {
        postAction (std::make_shared<AddNoteByScoreAction::ActionContext>());
    }

    void ActionManager::runStringDown()
    {
        postAction (std::make_shared<StringDownAction::ActionContext>());
    }

    void ActionManager::runStringUp()
    {
        postAction (std::make_shared<StringUpAction::ActionContext>());
    }

    void ActionManager::runSemitoneUp()
    {
        postAction (std::make_shared<SemitoneUpAction::ActionContext>());
    }

    void ActionManager::runSemitoneDown()
    {
        postAction (std::make_shared<SemitoneDownAction::ActionContext>());
    }

    void ActionManager::runEffectChangeGhost()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeGhostAction::actionId));
    }

    void ActionManager::runEffectChangeAccented()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeAccentedAction::actionId));
    }

    void ActionManager::runEffectChangeHeavilyAccented()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeHeavilyAccented::actionId));
    }

    void ActionManager::runEffectChangeStaccato()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeStaccatoAction::actionId));
    }

    void ActionManager::runEffectChangeLegato()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeLegatoAction::actionId));
    }

    void ActionManager::runEffectChangeVibrato()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeVibratoAction::actionId));
    }

    void ActionManager::runEffectChangeDead()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeDeadAction::actionId));
    }

    void ActionManager::runEffectChangeHammer()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeHammerAction::actionId));
    }

    void ActionManager::runEffectChangeLetRing()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeLetRingAction::actionId));
    }

    void ActionManager::runEffectChangePalmMute()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangePalmMuteAction::actionId));
    }

    void ActionManager::runEffectChangeTapping()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeTappingAction::actionId));
    }

    void ActionManager::runEffectChangeSlapping()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeSlappingAction::actionId));
    }

    void ActionManager::runEffectChangePopping()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangePoppingAction::actionId));
    }

    void ActionManager::runEffectChangeSlide()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeSlideAction::actionId));
    }

    void ActionManager::runEffectChangeFadeIn()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeFadeInAction::actionId));
    }

    void ActionManager::runEffectChangeFadeOut()
    {
        postAction (EffectChangeActionBase::makeFlagContext (EffectChangeFadeOutAction::actionId));
    }

    void ActionManager::runFileNew()
    {
        postAction (std::make_shared<FileNewAction::ActionContext>());
    }

    void ActionManager::runFileOpen()
    {
        postAction (std::make_shared<FileOpenAction::ActionContext>());
    }

    void ActionManager::runFileSave()
    {
        postAction (std::make_shared<FileSaveAction::ActionContext>());
    }

    void ActionManager::runFileSaveAs()
    {
        postAction (std::make_shared<FileSaveAsAction::ActionContext>());
    }

    void ActionManager::runFileExport()
    {
        postAction (std::make_shared<FileExportAction::ActionContext>());
    }

    void ActionManager::runFilePrint()
    {
        postAction (std::make_shared<FilePrintAction::ActionContext>());
    }

    void ActionManager::runFileProperties()
    {
        postAction (std::make_shared<FilePropertiesAction::ActionContext>());
    }

    void ActionManager::runFileExit()
    {
        postAction (std::make_shared<FileExitAction::ActionContext>());
    }

    void ActionManager::runOptions()
    {
        postAction (std::make_shared<OptionsAction::ActionContext>());
    }

    void ActionManager::runOptionsDevices()
    {
        postAction (std::make_shared<OptionsDevicesAction::ActionContext>());
    }

    void ActionManager::runOptionsPlugins()
    {
        postAction (std::make_shared<OptionsPluginsAction::ActionContext>());
    }

    void ActionManager::runOptionsRecording()
    {
        postAction (std::make_shared<OptionsRecordingAction::ActionContext>());
    }

    void ActionManager::runOptionsPrefs()
    {
        postAction (std::make_shared<OptionsPrefsAction::ActionContext>());
    }

    void ActionManager::runOptionsKeys()
    {
        postAction (std::make_shared<OptionsKeysAction::ActionContext>());
    }

    void ActionManager::runOptionsPlayAlong()
    {
        postAction (std::make_shared<OptionsPlayAlongAction::ActionContext>());
    }

    void ActionManager::runViewSetColorTheme()
    {
        postAction (std::make_shared<ViewSetColorThemeAction::ActionContext>());
    }

    void ActionManager::runViewSetDarkTheme()
    {
        postAction (std::make_shared<ViewSetDarkThemeAction::ActionContext>());
    }

    void ActionManager::runShowScore()
    {
        postAction (std::make_shared<ShowScoreAction::ActionContext>());
    }

    void ActionManager::runShowTablature()
    {
        postAction (std::make_shared<ShowTablatureAction::ActionContext>());
    }

    void ActionManager::runCompactView()
    {
        postAction (std::make_shared<CompactViewAction::ActionContext>());
    }

    void ActionManager::runShowChordDiagram()
    {
        postAction (std::make_shared<ShowChordDiagramAction::ActionContext>());
    }

    void ActionManager::runShowChordName()
    {
        postAction (std::make_shared<ShowChordNameAction::ActionContext>());
    }

    void ActionManager::runViewSongRemarks()
    {
        postAction (std::make_shared<ViewSongRemarks::ActionContext>());
    }

    void ActionManager::runViewToggleTrackWnd()
    {
        postAction (std::make_shared<ViewToggleTrackWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleBarWnd()
    {
        postAction (std::make_shared<ViewToggleBarWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleBeatWnd()
    {
        postAction (std::make_shared<ViewToggleBeatWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleNoteWnd()
    {
        postAction (std::make_shared<ViewToggleNoteWndAction::ActionContext>());
    }

    void ActionManager::runViewTogglePianoWnd()
    {
        postAction (std::make_shared<ViewTogglePianoWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleFretboardWnd()
    {
        postAction (std::make_shared<ViewToggleFretboardWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleMatrixWnd()
    {
        postAction (std::make_shared<ViewToggleMatrixWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleTimelineWnd()
    {
        postAction (std::make_shared<ViewToggleTimelineWndAction::ActionContext>());
    }

    void ActionManager::runViewTogglePedalboarsWnd()
    {
        postAction (std::make_shared<ViewTogglePedalboarsWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleMixerWnd()
    {
        postAction (std::make_shared<ViewToggleMixerWndAction::ActionContext>());
    }

    void ActionManager::runViewToggleTablatureWindow()
    {
        postAction (std::make_shared<ViewToggleTablatureWindowAction::ActionContext>());
    }

    void ActionManager::runTimelineShowWaveform()
    {
        postAction (std::make_shared<TimelineShowWaveformAction::ActionContext>());
    }

    void ActionManager::runViewSetEditorView()
    {
        postAction (std::make_shared<ViewSetEditorView::ActionContext>());
    }

    void ActionManager::runViewSetPlayer3DView()
    {
        postAction (std::make_shared<ViewSetPlayer3DView::ActionContext>());
    }

    void ActionManager::runViewSetPlayerScoreView()
    {
        postAction (std::make_shared<ViewSetPlayerScoreView::ActionContext>());
    }

    void ActionManager::runCatchPlayhead()
    {
        postAction (std::make_shared<CatchPlayheadAction::ActionContext>());
    }

    void ActionManager::runTransportPlay()
    {
        postAction (std::make_shared<TransportPlayAction::ActionContext>());
    }

    void ActionManager::runTransportStop()
    {
        postAction (std::make_shared<TransportStopAction::ActionContext>());
    }

    void ActionManager::runTransportSeekBackward()
    {
        postAction (std::make_shared<TransportSeekBackwardAction::ActionContext>());
    }

    void ActionManager::runTransportSeekForward()
    {
        postAction (std::make_shared<TransportSeekForwardAction::ActionContext>());
    }

    void ActionManager::runTransportSeekFirst()
    {
        postAction (std::make_shared<TransportSeekFirstAction::ActionContext>());
    }

    void ActionManager::runTransportSeekLast()
    {
        postAction (std::make_shared<TransportSeekLastAction::ActionContext>());
    }

    void ActionManager::runToggleCountdown()
    {
        postAction (std::make_shared<ToggleCountdownAction::ActionContext>());
    }

    void ActionManager::runScoreTrackClone()
    {
        postAction (std::make_shared<ScoreTrackCloneAction::ActionContext>());
    }

    void ActionManager::runScoreTrackGoFirst()
    {
        postAction (std::make_shared<ScoreTrackGoFirstAction::ActionContext>());
    }

    void ActionManager::runScoreTrackGoLast()
    {
        postAction (std::make_shared<ScoreTrackGoLastAction::ActionContext>());
    }

    void ActionManager::runScoreTrackGoNext()
    {
        postAction (std::make_shared<ScoreTrackGoNextAction::ActionContext>());
    }

    void ActionManager::runScoreTrackGoPrev()
    {
        postAction (std::make_shared<ScoreTrackGoPrevAction::ActionContext>());
    }

    void ActionManager::runScoreTrackMoveDown()
    {
        postAction (std::make_shared<ScoreTrackMoveDownAction::ActionContext>());
    }

    void ActionManager::runScoreTrackMoveUp()
    {
        postAction (std::make_shared<ScoreTrackMoveUpAction::ActionContext>());
    }

    void ActionManager::runRecorderStart()
    {
        postAction (std::make_shared<RecorderStartAction::ActionContext>());
    }

    void ActionManager::runRecorderStop()
    {
        postAction (std::make_shared<RecorderStopAction::ActionContext>());
    }

    void ActionManager::runRecorderToggle()
    {
        postAction (std::make_shared<RecorderToggleAction::ActionContext>());
    }

    void ActionManager::runHelp()
    {
        postAction (std::make_shared<HelpAction::ActionContext>());
    }

    void ActionManager::runHelpUserGuide()
    {
        postAction (std::make_shared<HelpUserGuideAction::ActionContext>());
    }

    void ActionManager::runHelpFeedback()
    {
        postAction (std::make_shared<HelpFeedbackAction::ActionContext>());
    }

    void ActionManager::runHelpCheckUpdates()
    {
        postAction (std::make_shared<HelpCheckUpdatesAction::ActionContext>());
    }

    void ActionManager::runHelpAbout()
    {
        postAction (std::make_shared<HelpAboutAction::ActionContext>());
    }

    void ActionManager::runVornShowTunerPopup()
    {
        postAction (std::make_shared<VornShowTunerPopupAction::ActionContext>());
    }
}
