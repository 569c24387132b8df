#include "commands/tables/ActionRegistry.h"

#include "commands/framework/ActionCategoty.h"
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
#include "commands/app/FileNewBlancAction.h"
#include "commands/app/FileNewSarnSessionAction.h"
#include "commands/app/FileNewTranscriptionAction.h"
#include "commands/app/FileOpenAction.h"
#include "commands/app/FilePrintAction.h"
#include "commands/app/FilePropertiesAction.h"
#include "commands/app/FileSaveAction.h"
#include "commands/app/FileSaveAsAction.h"
#include "commands/app/GraphAddConnectionAction.h"
#include "commands/app/GraphAddPluginAction.h"
#include "commands/app/GraphChangeConnectionAction.h"
#include "commands/app/GraphConnectPluginAction.h"
#include "commands/app/GraphConnectToInputAction.h"
#include "commands/app/GraphConnectToOutputAction.h"
#include "commands/app/GraphDeleteConnectionAction.h"
#include "commands/app/GraphDeletePluginAction.h"
#include "commands/app/GraphDirectConnectAction.h"
#include "commands/app/GraphDisconnectPluginAction.h"
#include "commands/app/GraphMovePluginAction.h"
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
#include "commands/app/ScaleSelectorAction.h"
#include "commands/app/ScoreTrackAddAction.h"
#include "commands/app/ScoreTrackAudioVolumeAction.h"
#include "commands/app/ScoreTrackBalanceAction.h"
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
#include "commands/app/ScoreTrackReverbAction.h"
#include "commands/app/ScoreTrackSoloAction.h"
#include "commands/app/ScoreTrackTimeOffsetAction.h"
#include "commands/app/ScoreTrackVolumeAction.h"
#include "commands/app/Set3dStringsReversedAction.h"
#include "commands/app/SetColorCodedTabsAction.h"
#include "commands/app/SetLeftHandFretboardAction.h"
#include "commands/app/ShowChordDiagramAction.h"
#include "commands/app/ShowChordNameAction.h"
#include "commands/app/ShowScoreAction.h"
#include "commands/app/ShowTablatureAction.h"
#include "commands/app/TimelineShowWaveformAction.h"
#include "commands/app/ToggleCountdownAction.h"
#include "commands/app/TrackChannelRouteLeftAction.h"
#include "commands/app/TrackChannelRouteNormalAction.h"
#include "commands/app/TrackChannelRouteRightAction.h"
#include "commands/app/TrackCollapseAllAction.h"
#include "commands/app/TrackExpandAllAction.h"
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
#include "commands/app/ViewToggleTrackLisWndAction.h"
#include "commands/app/ViewToggleTrackWndAction.h"
#include "commands/app/VornSetDeviceEditorModeAction.h"
#include "commands/app/VornShowTunerPopupAction.h"
#include "commands/app/VornTrackAddPresetAction.h"
#include "commands/app/VornTrackEditPresetAction.h"
#include "commands/app/VornTrackRemovePresetAction.h"
#include "commands/app/VornTrackVisiblyAction.h"
#include "commands/edit/AddMarkerAction.h"
#include "commands/edit/AddMeasureAction.h"
#include "commands/edit/AddNoteAction.h"
#include "commands/edit/AddNoteByFretAction.h"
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
#include "commands/edit/ChangeDurationActionEighth.h"
#include "commands/edit/ChangeDurationActionHalf.h"
#include "commands/edit/ChangeDurationActionQuarter.h"
#include "commands/edit/ChangeDurationActionSixteenth.h"
#include "commands/edit/ChangeDurationActionSixtyFourth.h"
#include "commands/edit/ChangeDurationActionThirtySecond.h"
#include "commands/edit/ChangeDurationActionWhole.h"
#include "commands/edit/ChangeDynamicAction.h"
#include "commands/edit/ChangeDynamicActionForte.h"
#include "commands/edit/ChangeDynamicActionForteFortissimo.h"
#include "commands/edit/ChangeDynamicActionFortissimo.h"
#include "commands/edit/ChangeDynamicActionMezzoForte.h"
#include "commands/edit/ChangeDynamicActionMezzoPiano.h"
#include "commands/edit/ChangeDynamicActionPianissimo.h"
#include "commands/edit/ChangeDynamicActionPiano.h"
#include "commands/edit/ChangeDynamicActionPianoPianissimo.h"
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
#include "commands/edit/CopyMultitrackAction.h"
#include "commands/edit/CutAction.h"
#include "commands/edit/CutMultitrackAction.h"
#include "commands/edit/EditMarkerAction.h"
#include "commands/edit/EffectChangeAccentedAction.h"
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
#include "commands/edit/ToggleEditingModeAction.h"
#include "commands/edit/ToggleNaturalKeyAction.h"
#include "commands/edit/ToggleScoreEditionModeAction.h"
#include "commands/edit/ToggleUpPickAction.h"

#include <vector>

namespace pvl
{
    namespace
    {
        using Ptr = std::shared_ptr<ActionBase>;
        using Factory = Ptr (*) (SongDoc*);

        template <typename ActionClass>
        Ptr make (SongDoc* document)
        {
            return std::make_shared<ActionClass> (document);
        }

        struct CategoryRows
        {
            int number;
            const char* name;
            std::vector<Factory> factories;
        };

        const std::vector<CategoryRows>& getTable()
        {
            static const std::vector<CategoryRows> table {
            { 1, "File", {
                make<FileNewAction>,
                make<FileNewBlancAction>,
                make<FileNewTranscriptionAction>,
                make<FileNewSarnSessionAction>,
                make<FileOpenAction>,
                make<FileSaveAction>,
                make<FileSaveAsAction>,
                make<FileExportAction>,
                make<FilePrintAction>,
                make<FilePropertiesAction>,
                make<FileExitAction>,
            } },
            { 2, "Recent folders", {
            } },
            { 3, "Recent songs", {
            } },
            { 4, "Online songs", {
            } },
            { 5, "Edit", {
                make<CopyAction>,
                make<CopyMultitrackAction>,
                make<CutAction>,
                make<CutMultitrackAction>,
                make<PasteAction>,
                make<PasteSpecialAction>,
                make<ClearMeasureAction>,
                make<GotoAction>,
                make<SelectAllAction>,
                make<ToggleNaturalKeyAction>,
                make<ToggleEditingModeAction>,
                make<ToggleScoreEditionModeAction>,
            } },
            { 6, "Caret", {
                make<MoveCaretUpAction>,
                make<MoveCaretDownAction>,
                make<MoveCaretLeftAction>,
                make<MoveCaretRightAction>,
            } },
            { 7, "View", {
                make<CatchPlayheadAction>,
                make<ShowScoreAction>,
                make<ShowTablatureAction>,
                make<ShowChordNameAction>,
                make<ShowChordDiagramAction>,
                make<CompactViewAction>,
                make<ViewSongRemarks>,
                make<ViewToggleTrackWndAction>,
                make<ViewToggleBarWndAction>,
                make<ViewToggleBeatWndAction>,
                make<ViewToggleNoteWndAction>,
                make<ViewTogglePianoWndAction>,
                make<ViewToggleFretboardWndAction>,
                make<ViewToggleMatrixWndAction>,
                make<ViewToggleTimelineWndAction>,
                make<ViewTogglePedalboarsWndAction>,
                make<ViewToggleMixerWndAction>,
                make<TimelineShowWaveformAction>,
                make<SetLeftHandFretboardAction>,
                make<SetColorCodedTabsAction>,
                make<Set3dStringsReversedAction>,
                make<ViewToggleTablatureWindowAction>,
                make<ViewToggleTrackLisWndAction>,
                make<ViewSetEditorView>,
                make<ViewSetPlayerScoreView>,
                make<ViewSetPlayer3DView>,
            } },
            { 25, "Choose a UI theme", {
                make<ViewSetColorThemeAction>,
                make<ViewSetDarkThemeAction>,
            } },
            { 8, "Track", {
                make<ScoreTrackCollapseAction>,
                make<TrackExpandAllAction>,
                make<TrackCollapseAllAction>,
                make<ScoreTrackGoToAction>,
                make<ScoreTrackAddAction>,
                make<ScoreTrackRemoveAction>,
                make<ScoreTrackCloneAction>,
                make<ScoreTrackGoFirstAction>,
                make<ScoreTrackGoPrevAction>,
                make<ScoreTrackGoNextAction>,
                make<ScoreTrackGoLastAction>,
                make<ScoreTrackMoveDownAction>,
                make<ScoreTrackMoveUpAction>,
                make<ScoreTrackMuteAction>,
                make<ScoreTrackSoloAction>,
                make<ScoreTrackVolumeAction>,
                make<ScoreTrackBalanceAction>,
                make<ScoreTrackReverbAction>,
                make<ScoreTrackPropsAction>,
            } },
            { 9, "Audio backing track", {
                make<ScoreTrackAudioVolumeAction>,
                make<ScoreTrackTimeOffsetAction>,
            } },
            { 10, "Measure", {
                make<AddMeasureAction>,
                make<RemoveMeasureAction>,
                make<ChangeClefAction>,
                make<ChangeTempoAction>,
                make<ChangeTimeSignatureAction>,
                make<ChangeKeySignAction>,
                make<ChangeTripletFeelAction>,
                make<ChangeOpenRepeatAction>,
                make<ChangeAltRepeatAction>,
                make<ChangeCloseRepeatAction>,
            } },
            { 11, "Repeat", {
            } },
            { 12, "Beat", {
                make<ChangeDurationAction>,
                make<ChangeDurationActionWhole>,
                make<ChangeDurationActionHalf>,
                make<ChangeDurationActionQuarter>,
                make<ChangeDurationActionEighth>,
                make<ChangeDurationActionSixteenth>,
                make<ChangeDurationActionThirtySecond>,
                make<ChangeDurationActionSixtyFourth>,
                make<ChangeDynamicAction>,
                make<ChangeDynamicActionPianoPianissimo>,
                make<ChangeDynamicActionPianissimo>,
                make<ChangeDynamicActionPiano>,
                make<ChangeDynamicActionMezzoPiano>,
                make<ChangeDynamicActionMezzoForte>,
                make<ChangeDynamicActionForte>,
                make<ChangeDynamicActionFortissimo>,
                make<ChangeDynamicActionForteFortissimo>,
                make<BeatToggleAccentedAction>,
                make<BeatToggleHAccentedAction>,
                make<ChangeDottedAction>,
                make<ChangeDoubleDottedAction>,
                make<ChangeTiedAction>,
                make<ChangeDivisionTypeAction>,
                make<ClearBeatAction>,
                make<MoveBeatsLeftAction>,
                make<MoveBeatsRightAction>,
                make<ChangeTextAction>,
                make<ChangeChordAction>,
                make<ChangeDownstrokeAction>,
                make<ChangeUpstrokeAction>,
                make<ToggleDownPickAction>,
                make<ToggleUpPickAction>,
            } },
            { 13, "Duration", {
            } },
            { 14, "Dynamic", {
            } },
            { 15, "Stroke", {
            } },
            { 16, "Note", {
                make<AddNoteAction>,
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 0); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 1); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 2); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 3); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 4); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 5); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 6); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 7); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 8); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretAction> (d, 9); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 0); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 1); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 2); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 3); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 4); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 5); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 6); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 7); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 8); },
                [] (SongDoc* d) -> Ptr { return std::make_shared<AddNoteByFretNumPadAction> (d, 9); },
                make<AddNoteByScoreAction>,
                make<RemoveNoteAction>,
                make<InsertNoteAction>,
                make<SemitoneDownAction>,
                make<SemitoneUpAction>,
                make<StringDownAction>,
                make<StringUpAction>,
            } },
            { 17, "Effects", {
                make<EffectChangeAccentedAction>,
                make<EffectChangeBendAction>,
                make<EffectChangeDeadAction>,
                make<EffectChangeFadeInAction>,
                make<EffectChangeFadeOutAction>,
                make<EffectChangeGhostAction>,
                make<EffectChangeGraceAction>,
                make<EffectChangeHammerAction>,
                make<EffectChangeHarmonicAction>,
                make<EffectChangeHeavilyAccented>,
                make<EffectChangeLegatoAction>,
                make<EffectChangeLetRingAction>,
                make<EffectChangePalmMuteAction>,
                make<EffectChangePoppingAction>,
                make<EffectChangeSlappingAction>,
                make<EffectChangeSlideAction>,
                make<EffectChangeStaccatoAction>,
                make<EffectChangeTappingAction>,
                make<EffectChangeTremoloBarAction>,
                make<EffectChangeTremoloPickingAction>,
                make<EffectChangeTrillAction>,
                make<EffectChangeVibratoAction>,
            } },
            { 18, "Label", {
                make<AddMarkerAction>,
                make<EditMarkerAction>,
                make<GotoFirstMarkerAction>,
                make<GotoLastMarkerAction>,
                make<GotoMarkerAction>,
                make<GotoNextMarkerAction>,
                make<GotoPrevMarkerAction>,
                make<RemoveMarkerAction>,
            } },
            { 19, "Go to label", {
            } },
            { 20, "Transport", {
                make<TransportSeekFirstAction>,
                make<TransportSeekBackwardAction>,
                make<TransportSeekForwardAction>,
                make<TransportSeekLastAction>,
                make<TransportPlayAction>,
                make<TransportStopAction>,
                make<ToggleCountdownAction>,
                make<TransportLoopAction>,
                make<PlayTempoAction>,
                make<RecorderToggleAction>,
                make<RecorderStartAction>,
                make<RecorderStopAction>,
                make<RecorderOptionsAction>,
                make<RecorderHistoryAction>,
            } },
            { 21, "Options", {
                make<OptionsAction>,
                make<OptionsDevicesAction>,
                make<OptionsPlayAlongAction>,
                make<OptionsKeysAction>,
                make<OptionsPluginsAction>,
                make<OptionsRecordingAction>,
                make<OptionsPrefsAction>,
            } },
            { 22, "Tools", {
                make<ScaleSelectorAction>,
                make<TransposeAction>,
                make<BpmCaunterAction>,
                make<SarnsetImportFromXmlAction>,
            } },
            { 23, "Help", {
                make<HelpAction>,
                make<HelpUserGuideAction>,
                make<HelpFeedbackAction>,
                make<HelpCheckUpdatesAction>,
                make<HelpAboutAction>,
            } },
            { 24, "Sarnspace", {
                make<GraphAddPluginAction>,
                make<GraphDeletePluginAction>,
                make<GraphMovePluginAction>,
                make<GraphDisconnectPluginAction>,
                make<GraphAddConnectionAction>,
                make<GraphDeleteConnectionAction>,
                make<GraphChangeConnectionAction>,
                make<GraphConnectPluginAction>,
                make<GraphConnectToInputAction>,
                make<GraphConnectToOutputAction>,
                make<GraphDirectConnectAction>,
            } },
            { 26, "VORN", {
                make<VornSetDeviceEditorModeAction>,
                make<VornShowTunerPopupAction>,
            } },
            { 27, "HDR Tracks", {
                make<TrackToggleVisibleAction>,
                make<TrackToggleCollapseAction>,
                make<TrackToggleMuteAction>,
                make<TrackToggleSoloAction>,
                make<TrackToggleLockAction>,
                make<TrackSetNameAction>,
                make<TrackSetColourAction>,
                make<TrackSetGainAction>,
                make<TrackSetPanAction>,
                make<TrackSetVolumeAction>,
                make<TrackChannelRouteNormalAction>,
                make<TrackChannelRouteLeftAction>,
                make<TrackChannelRouteRightAction>,
                make<TrackMetronomeSoundAction>,
                make<TrackSetEqAction>,
            } },
            { 28, "Backing track", {
                make<AudioTrackVisiblyAction>,
                make<AudioTrackAddDataAction>,
                make<AudioTrackRemoveDataAction>,
                make<AudioTrackTimeOffsetAction>,
            } },
            { 29, "Ridu zuder track", {
                make<VornTrackVisiblyAction>,
                make<VornTrackAddPresetAction>,
                make<VornTrackEditPresetAction>,
                make<VornTrackRemovePresetAction>,
            } },
            { 30, "Metronome tarck", {
                make<MetrTrackToggleMuteAction>,
            } },
            { 31, "Movie track", {
            } },
            };

            return table;
        }
    }

    void ActionRegistry::registerActions (ActionManager& manager)
    {
        const auto& table = getTable();
        std::vector<std::shared_ptr<ActionCategoty>> categories;
        categories.reserve (table.size());

        // Every category is listed first, empty ones included, so that the list keeps the
        // table's order whatever the commands are.
        for (const auto& rows : table)
            categories.push_back (manager.addCategory (std::make_shared<ActionCategoty> (rows.number, juce::String (rows.name))));

        for (size_t i = 0; i < table.size(); ++i)
            for (auto factory : table[i].factories)
                manager.addAction (categories[i], factory (manager.getDocument()));
    }

    std::vector<ActionRegistry::ShortcutCategory> ActionRegistry::getShortcutCategories (const ActionManager& manager)
    {
        std::vector<ShortcutCategory> page;

        for (const auto& category : manager.getCategories())
        {
            if (! category->hasKeyMappableAction (manager.getMask()))
                continue;

            ShortcutCategory entry { category, {} };

            for (const auto& action : category->getActions())
            {
                const auto id = action->getId();
                const bool isCaretMove = id >= MoveCaretDownAction::actionId && id <= MoveCaretRightAction::actionId;

                if (action->hasFlag (ActionBase::keyMappable) && ! isCaretMove
                     && id != ActionManager::undoActionId && id != ActionManager::redoActionId)
                    entry.actions.push_back (action);
            }

            if (! entry.actions.empty())
                page.push_back (std::move (entry));
        }

        return page;
    }

    int ActionRegistry::getNumCategories()
    {
        return (int) getTable().size();
    }

    int ActionRegistry::getNumActions()
    {
        int total = 0;

        for (const auto& rows : getTable())
            total += (int) rows.factories.size();

        return total;
    }
}
