#include "score/views/EditorView.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManager.h"
#include "commands/edit/ChangeDurationActionWhole.h"
#include "commands/edit/ChangeDurationActionHalf.h"
#include "commands/edit/ChangeDurationActionQuarter.h"
#include "commands/edit/ChangeDurationActionEighth.h"
#include "commands/edit/ChangeDurationActionSixteenth.h"
#include "commands/edit/ChangeDurationActionThirtySecond.h"
#include "commands/edit/ChangeDurationActionSixtyFourth.h"
#include "commands/edit/ChangeDynamicActionPianoPianissimo.h"
#include "commands/edit/ChangeDynamicActionPianissimo.h"
#include "commands/edit/ChangeDynamicActionPiano.h"
#include "commands/edit/ChangeDynamicActionMezzoPiano.h"
#include "commands/edit/ChangeDynamicActionMezzoForte.h"
#include "commands/edit/ChangeDynamicActionForte.h"
#include "commands/edit/ChangeDynamicActionFortissimo.h"
#include "commands/edit/ChangeDynamicActionForteFortissimo.h"
#include "editor/SarnsetEditor.h"
#include "score/doc/EditorManager.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/MidiPlayerMode.h"
#include "score/doc/SongDoc.h"
#include "score/views/PropertiesPanel.h"
#include "score/views/SongViewsHost.h"
#include "score/views/TablatureEditor.h"
#include "score/views/TracksPanel.h"
#include "score/views/TransportPanel.h"
#include "score/views/UtilitesPanel.h"

#include <map>

namespace pvl
{
    namespace
    {
        using RunOperation = void (ActionManager::*)();
        using ContextMaker = std::function<std::shared_ptr<ActionContextBase>()>;

        constexpr int addAudioBackingTrackCommand = 0x3d012;
        constexpr int tracksWindowCommand = 0x32010;
        constexpr int showTablatureCommand = 0x3200b;
        constexpr int plgHostWindowCommand = 0x32019;
        constexpr int timelineWindowCommand = 0x32018;
        constexpr int showWaveformCommand = 0x3201e;
        constexpr int loopSettingsResetTransportKind = 11;

        /** The editing commands: ranges of ids, in the order getAllCommands lists them. */
        constexpr std::pair<int, int> editingCommandRanges[] =
        {
            { 0x31000, 0x31005 }, { 0x31009, 0x31009 }, { 0x3100c, 0x3100d }, { 0x34000, 0x34001 },
            { 0x36000, 0x36000 }, { 0x36002, 0x36002 }, { 0x37000, 0x3700a }, { 0x38000, 0x3801f },
            { 0x39002, 0x3901b }, { 0x3a000, 0x3a015 }, { 0x32010, 0x32013 }, { 0x32016, 0x32016 }
        };

        const std::map<int, RunOperation>& getEditingOperations()
        {
            static const std::map<int, RunOperation> operations
            {
                { 0x31000, &ActionManager::runCopy },               { 0x31001, &ActionManager::runCut },
                { 0x31002, &ActionManager::runPaste },              { 0x31003, &ActionManager::runCopyMultitrack },
                { 0x31004, &ActionManager::runCutMultitrack },      { 0x31009, &ActionManager::runSelectAll },
                { 0x3100c, &ActionManager::runToggleScoreEditionMode }, { 0x3100d, &ActionManager::runToggleNaturalKey },
                { 0x34000, &ActionManager::runMoveCaretDown },      { 0x34001, &ActionManager::runMoveCaretUp },
                { 0x36002, &ActionManager::runScoreTrackClone },
                { 0x37001, &ActionManager::runClearMeasure },       { 0x37002, &ActionManager::runRemoveMeasure },
                { 0x37008, &ActionManager::runChangeOpenRepeat },
                { 0x38000, &ActionManager::runClearBeat },          { 0x38001, &ActionManager::runMoveBeatsLeft },
                { 0x38002, &ActionManager::runMoveBeatsRight },     { 0x3800d, &ActionManager::runChangeDotted },
                { 0x3800e, &ActionManager::runChangeDoubleDotted }, { 0x3800f, &ActionManager::runChangeTied },
                { 0x3801a, &ActionManager::runBeatToggleAccented }, { 0x3801b, &ActionManager::runBeatToggleHAccented },
                { 0x3801e, &ActionManager::runToggleDownPick },     { 0x3801f, &ActionManager::runToggleUpPick },
                { 0x39017, &ActionManager::runAddNoteByScore },     { 0x39018, &ActionManager::runStringDown },
                { 0x39019, &ActionManager::runStringUp },           { 0x3901a, &ActionManager::runSemitoneUp },
                { 0x3901b, &ActionManager::runSemitoneDown },
                { 0x3a000, &ActionManager::runEffectChangeGhost },  { 0x3a001, &ActionManager::runEffectChangeAccented },
                { 0x3a002, &ActionManager::runEffectChangeHeavilyAccented }, { 0x3a003, &ActionManager::runEffectChangeStaccato },
                { 0x3a004, &ActionManager::runEffectChangeLegato }, { 0x3a005, &ActionManager::runEffectChangeVibrato },
                { 0x3a006, &ActionManager::runEffectChangeDead },   { 0x3a007, &ActionManager::runEffectChangeHammer },
                { 0x3a008, &ActionManager::runEffectChangeLetRing }, { 0x3a009, &ActionManager::runEffectChangePalmMute },
                { 0x3a00a, &ActionManager::runEffectChangeTapping }, { 0x3a00b, &ActionManager::runEffectChangeSlapping },
                { 0x3a00c, &ActionManager::runEffectChangePopping }, { 0x3a013, &ActionManager::runEffectChangeSlide },
                { 0x3a014, &ActionManager::runEffectChangeFadeIn }, { 0x3a015, &ActionManager::runEffectChangeFadeOut },
                { 0x32010, &ActionManager::runViewToggleTrackWnd }, { 0x32011, &ActionManager::runViewToggleBarWnd },
                { 0x32012, &ActionManager::runViewToggleBeatWnd },  { 0x32013, &ActionManager::runViewToggleNoteWnd },
                { 0x32016, &ActionManager::runViewToggleMatrixWnd }
            };

            return operations;
        }

        // The duration and dynamic shortcuts post a context of their family's command.
        const std::map<int, ContextMaker>& getShortcutContexts()
        {
            static const std::map<int, ContextMaker> contexts
            {
                { ChangeDurationActionWhole::actionId,        [] { return ChangeDurationActionWhole::makeContext(); } },
                { ChangeDurationActionHalf::actionId,         [] { return ChangeDurationActionHalf::makeContext(); } },
                { ChangeDurationActionQuarter::actionId,      [] { return ChangeDurationActionQuarter::makeContext(); } },
                { ChangeDurationActionEighth::actionId,       [] { return ChangeDurationActionEighth::makeContext(); } },
                { ChangeDurationActionSixteenth::actionId,    [] { return ChangeDurationActionSixteenth::makeContext(); } },
                { ChangeDurationActionThirtySecond::actionId, [] { return ChangeDurationActionThirtySecond::makeContext(); } },
                { ChangeDurationActionSixtyFourth::actionId,  [] { return ChangeDurationActionSixtyFourth::makeContext(); } },
                { ChangeDynamicActionPianoPianissimo::actionId, [] { return ChangeDynamicActionPianoPianissimo::makeContext(); } },
                { ChangeDynamicActionPianissimo::actionId,    [] { return ChangeDynamicActionPianissimo::makeContext(); } },
                { ChangeDynamicActionPiano::actionId,         [] { return ChangeDynamicActionPiano::makeContext(); } },
                { ChangeDynamicActionMezzoPiano::actionId,    [] { return ChangeDynamicActionMezzoPiano::makeContext(); } },
                { ChangeDynamicActionMezzoForte::actionId,    [] { return ChangeDynamicActionMezzoForte::makeContext(); } },
                { ChangeDynamicActionForte::actionId,         [] { return ChangeDynamicActionForte::makeContext(); } },
                { ChangeDynamicActionFortissimo::actionId,    [] { return ChangeDynamicActionFortissimo::makeContext(); } },
                { ChangeDynamicActionForteFortissimo::actionId, [] { return ChangeDynamicActionForteFortissimo::makeContext(); } }
            };

            return contexts;
        }
    }

    EditorView::EditorView (std::shared_ptr<SongDoc> doc) : BaseSongView (std::move (doc))
    {
        if (document != nullptr)
            document->getActionManager().addPostExecutionListener (this);
    }

    EditorView::~EditorView()
    {
        if (document != nullptr)
            document->getActionManager().removePostExecutionListener (this);
    }

    const juce::String& EditorView::getSettingsPrefix() const
    {
        static const juce::String prefix (settingsPrefix);
        return prefix;
    }

    juce::StringArray EditorView::getMenuBarNames()
    {
        return SongViewsHost::getInstance().getMenuBarNames (document.get());
    }

    juce::PopupMenu EditorView::getMenuForName (int, const juce::String& name)
    {
        return SongViewsHost::getInstance().getMenuForName (document.get(), name);
    }

    void EditorView::createContent()
    {
        if (document == nullptr)
            return;

        showTablature (scoreSettingsPrefix);
        dockBottomPanels();

        const auto& prefix = getSettingsPrefix();

        tracksPanel = std::make_shared<TracksPanel> (*this, prefix);
        tracksPanel->setWantsKeyboardFocus (false);
        tracksPanel->attach (cmn::BaseDockingPanel::left, false);

        propertiesPanel = std::make_shared<PropertiesPanel> (*this, prefix);
        propertiesPanel->setWantsKeyboardFocus (false);
        propertiesPanel->attach (cmn::BaseDockingPanel::right, false);

        document->setEditingEnabled (true);
    }

    void EditorView::applyLayoutFlags (int flags)
    {
        if ((flags & 0x3) == 0 || document == nullptr)
            return;

        auto& actions = document->getActionManager();

        if ((flags & 0x8) != 0)
            document->setChanged (true);

        if (utilitiesPanel != nullptr)
        {
            utilitiesPanel->setSize (utilitiesPanel->getWidth(), presetUtilitiesHeight);
            resized();
        }

        if ((flags & 0x2) != 0)
        {
            // Standard notation off: the tablature view keeps its display bits on the document.
            document->setViewStyleFlags (document->getViewStyleFlags() & ~0x4);

            if (! actions.isActionChecked (tracksWindowCommand))
                actions.runViewToggleTrackWnd();

            if (propertiesPanel != nullptr)
            {
                propertiesPanel->collapse (false);
                resized();
            }
        }

        if ((flags & 0x10) != 0)
        {
            if (actions.isActionChecked (showTablatureCommand))
                actions.runShowTablature();

            if (! actions.isActionChecked (plgHostWindowCommand))
                actions.runViewTogglePedalboarsWnd();

            auto& player = document->getMidiPlayer();

            if (! (player.getMode() == MidiPlayerMode()))
            {
                player.setPlayerMode (MidiPlayerMode());
                document->getEditorManager().postTransportEvent (loopSettingsResetTransportKind, 1);
            }
        }
        else if ((flags & 0x8) != 0)
        {
            if (! actions.isActionChecked (timelineWindowCommand))
                actions.runViewToggleTimelineWnd();

            if (! actions.isActionChecked (showWaveformCommand))
                actions.runTimelineShowWaveform();
        }
    }

    void EditorView::getAllCommands (juce::Array<juce::CommandID>& commands)
    {
        BaseSongView::getAllCommands (commands);

        for (auto [first, last] : editingCommandRanges)
            for (auto id = first; id <= last; ++id)
                commands.addIfNotAlreadyThere (id);
    }

    bool EditorView::perform (const InvocationInfo& invocation)
    {
        if (document == nullptr)
            return false;

        const auto id = (int) invocation.commandID;
        return performEditingCommand (id) || performSongViewCommand (id);
    }

    bool EditorView::performEditingCommand (int id)
    {
        auto& actions = document->getActionManager();

        if (auto it = getEditingOperations().find (id); it != getEditingOperations().end())
        {
            (actions.*(it->second))();
            return true;
        }

        if (auto it = getShortcutContexts().find (id); it != getShortcutContexts().end())
        {
            actions.postAction (it->second());
            return true;
        }

        if (id >= 0x39003 && id <= 0x3900c)
        {
            actions.runAddNoteByFret (id - 0x39003, false);
            return true;
        }

        if (id >= 0x3900d && id <= 0x39016)
        {
            actions.runAddNoteByFret (id - 0x3900d, true);
            return true;
        }

        switch (id)
        {
            case 0x31005:   if (actions.isActionEnabled (id)) actions.runPasteSpecial (0, false); return true;
            case 0x36000:   if (actions.isActionEnabled (id)) actions.runScoreTrackAdd(); return true;
            case 0x37000:   actions.runAddMeasureDialog (this); return true;
            case 0x37003:   actions.runChangeClef (-1, this); return true;
            case 0x37004:   actions.runChangeTempo (-1, 0, -1, this); return true;
            case 0x37005:   actions.runChangeTimeSignature (-1, -1, 0, this); return true;
            case 0x37006:   actions.runChangeKeySign (-1, -1, -1, this); return true;
            case 0x37007:   actions.runChangeTripletFeel (-1, -1, this); return true;
            case 0x37009:   actions.runChangeAltRepeat (-1, -1, this); return true;
            case 0x3700a:   actions.runChangeCloseRepeat (-1, -1, this); return true;
            case 0x38003:   actions.runChangeText ({}, false, this); return true;
            case 0x38004:   actions.runChangeChord ({}, false, this); return true;
            case 0x38005:   actions.runChangeDuration (-1); return true;
            case 0x38010:   actions.runChangeDivisionType (-1, -1, this); return true;
            case 0x38011:   if (actions.isActionEnabled (id)) actions.runChangeDynamic (-1); return true;
            case 0x3801c:   actions.runChangeDownstroke (-1, -1, this); return true;
            case 0x3801d:   actions.runChangeUpstroke (this); return true;
            case 0x39002:   actions.runRemoveNote ({}); return true;
            case 0x3a00d:   actions.runEffectChangeBendDialog (this); return true;
            case 0x3a00e:   actions.runEffectChangeTremoloBarDialog (this); return true;
            case 0x3a00f:   actions.runEffectChangeGraceDialog (this); return true;
            case 0x3a010:   actions.runEffectChangeHarmonicDialog (this); return true;
            case 0x3a011:   actions.runEffectChangeTrillDialog (this); return true;
            case 0x3a012:   actions.runEffectChangeTremoloPickingDialog (this); return true;
            default:        return false;
        }
    }

    void EditorView::onEvent (EventBase& event)
    {
        if (event.getType() != EventBase::postExecutionType || document == nullptr)
            return;

        if (auto* actionEvent = dynamic_cast<ActionEvent*> (&event))
            if (actionEvent->getActionId() == addAudioBackingTrackCommand && ! actionEvent->isUndo() && ! actionEvent->isRedo())
                document->getCaret();
    }
}
