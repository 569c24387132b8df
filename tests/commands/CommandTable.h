#pragma once

// The command table every manager must register, row by row in registration order, with the
// category that holds each row. Columns, tab-separated: id, class, category, name, description,
// flags, default key as written in the menus ("Ctrl+Shift+F1", "NumPad 3"; empty for none).
// Letters stand in the case in which the key is stored.

namespace pvl::test
{
    inline constexpr const char* commandTableRows = R"rows(
# id	class	category	name	description	flags	key
0x30000	pvl::FileNewAction	File	New	New song	0x1f00f	Ctrl+n
0x30001	pvl::FileNewBlancAction	File	Blank Song	Blank song	0x1f007	
0x30003	pvl::FileNewTranscriptionAction	File	Misic Transcription	Misic transcription	0x1f007	
0x30002	pvl::FileNewSarnSessionAction	File	Sarn Session	New Sarn Session	0x1f007	
0x30004	pvl::FileOpenAction	File	Open...	Open	0x1f00f	Ctrl+o
0x30005	pvl::FileSaveAction	File	Save	Save	0x1f09f	Ctrl+s
0x30006	pvl::FileSaveAsAction	File	Save As...	Save As	0x1f00f	
0x30007	pvl::FileExportAction	File	Export...	Export	0x1f007	
0x30008	pvl::FilePrintAction	File	Print...	Print song	0x1f00f	Ctrl+p
0x30009	pvl::FilePropertiesAction	File	Song Info...	Song properties	0x1f00f	Ctrl+i
0x3000a	pvl::FileExitAction	File	Exit	action.file.exit	0x1f00f	
0x31000	pvl::CopyAction	Edit	Copy	action.edit.copy	0x201f	Ctrl+c
0x31003	pvl::CopyMultitrackAction	Edit	Multitrack copy	action.edit.copy.multitrack	0x201f	Ctrl+Shift+c
0x31001	pvl::CutAction	Edit	Cut	action.edit.cut	0x215f	Ctrl+x
0x31004	pvl::CutMultitrackAction	Edit	Multitrack cut	action.edit.cut.multitrack	0x215f	Ctrl+Shift+x
0x31002	pvl::PasteAction	Edit	Paste	action.edit.paste	0x215f	Ctrl+v
0x31005	pvl::PasteSpecialAction	Edit	Special paste...	Special paste	0x215f	Ctrl+Shift+v
0x37001	pvl::ClearMeasureAction	Edit	Clear measure	Clear all notes from the selected measure(s)	0x1f1df	Alt+Delete
0x3100a	pvl::GotoAction	Edit	Go to...	Go to	0x1f00f	Ctrl+g
0x31009	pvl::SelectAllAction	Edit	Select All	action.edit.select.all	0x1f01f	Ctrl+a
0x3100d	pvl::ToggleNaturalKeyAction	Edit	action.edit.toggle-natural-key	action.edit.toggle-natural-key	0x1f057	
0x3100b	pvl::ToggleEditingModeAction	Edit	Enable editing	action.layout.toggle-editing-mode	0x2017	
0x3100c	pvl::ToggleScoreEditionModeAction	Edit	Edit standard notation by mouse	Edit standard music notation by mouse	0x2037	
0x34001	pvl::MoveCaretUpAction	Caret	Move Up	Move caret up	0x209f	Up
0x34000	pvl::MoveCaretDownAction	Caret	Move Down	Move caret down	0x209f	Down
0x34002	pvl::MoveCaretLeftAction	Caret	Prev beat	Go to the previous beat	0x1f08f	Left
0x34003	pvl::MoveCaretRightAction	Caret	Next beat	Go to the next beat	0x1f0cf	Right
0x32026	pvl::CatchPlayheadAction	View	Catch Playhead	The visible section of a window follows the playhead during playback	0x1f007	
0x3200a	pvl::ShowScoreAction	View	Standard music notation	Displays the standard music notation	0x1f007	
0x3200b	pvl::ShowTablatureAction	View	Tablature	Displays the tablature	0x1f007	
0x3200e	pvl::ShowChordNameAction	View	Chord names	Displays chord names	0x1f047	
0x3200d	pvl::ShowChordDiagramAction	View	Chord diagrams	Displays chord diagrams	0x1f047	
0x3200c	pvl::CompactViewAction	View	action.layout.compact-view	action.layout.compact-view	0x1f047	
0x3200f	pvl::ViewSongRemarks	View	action.view.song-remarks	action.view.song-remarks	0x1f007	
0x32010	pvl::ViewToggleTrackWndAction	View	Tracks	action.view.toggle-tracks-wnd	0x1f007	
0x32011	pvl::ViewToggleBarWndAction	View	Measure	action.view.toggle-bar-wnd	0x2007	
0x32012	pvl::ViewToggleBeatWndAction	View	Beat	action.view.toggle-beat-wnd	0x2007	
0x32013	pvl::ViewToggleNoteWndAction	View	Note	action.view.toggle-note-wnd	0x1f007	
0x32014	pvl::ViewTogglePianoWndAction	View	Piano	action.view.toggle-piano-wnd	0x1f007	
0x32015	pvl::ViewToggleFretboardWndAction	View	Fretboard	action.view.toggle-fretboard-wnd	0x1f007	
0x32016	pvl::ViewToggleMatrixWndAction	View	Measure matrix	action.view.toggle-matrix-wnd	0x2007	
0x32018	pvl::ViewToggleTimelineWndAction	View	Timeline	action.view.toggle-timeline-wnd	0x1f007	
0x32019	pvl::ViewTogglePedalboarsWndAction	View	Plugin Host	action.view.toggle-plugin-host-wnd	0x1f007	
0x3201b	pvl::ViewToggleMixerWndAction	View	Mixer	action.view.toggle-mixer-wnd	0x1f007	
0x3201e	pvl::TimelineShowWaveformAction	View	action.timeline.show-waveform	action.timeline.show-waveform	0x1f007	
0x32023	pvl::SetLeftHandFretboardAction	View	Left-hand fretboard	Show left-hand fretboard	0x1f007	
0x32024	pvl::SetColorCodedTabsAction	View	Color-coded tablature	Show color-coded tablature	0x1f007	
0x32025	pvl::Set3dStringsReversedAction	View	3D strings reverse order	Show 3D strings reverse order	0x1f007	
0x3201c	pvl::ViewToggleTablatureWindowAction	View	Score	action.view.toggle-score-wnd	0x1f007	
0x3201d	pvl::ViewToggleTrackLisWndAction	View	Track list	action.view.toggle-track-list-wnd	0x1f007	
0x3201f	pvl::ViewSetEditorView	View	Editor mode	Switch to Editor mode	0x1f00f	
0x32022	pvl::ViewSetPlayerScoreView	View	Viewer mode	Switch to Viewer mode	0x1f00f	
0x32021	pvl::ViewSetPlayer3DView	View	3D mode	Switch to 3D Score Viewer mode	0x1f00f	
0x32006	pvl::ViewSetColorThemeAction	Choose a UI theme	Light theme	action.view.standard-theme	0x1f007	
0x32008	pvl::ViewSetDarkThemeAction	Choose a UI theme	Dark theme	action.view.dark-theme	0x1f007	
0x36011	pvl::ScoreTrackCollapseAction	Track	action.track.collapse	action.track.collapse	0x1f043	
0x3d028	pvl::TrackExpandAllAction	Track	Expand all tracks	track.expand.all	0x1f04b	
0x3d027	pvl::TrackCollapseAllAction	Track	Collapse all tracks	track.collapse.all	0x1f04b	
0x36010	pvl::ScoreTrackGoToAction	Track	action.track.goto	action.track.goto	0x1f0c7	
0x36000	pvl::ScoreTrackAddAction	Track	Add new score track	Add new score track	0x1f1df	Ctrl+Shift+Insert
0x36001	pvl::ScoreTrackRemoveAction	Track	Delete Score Track	Delete the current score track	0x1f1df	Ctrl+Shift+Delete
0x36002	pvl::ScoreTrackCloneAction	Track	Clone score track	action.track.clone	0x1f0df	
0x36003	pvl::ScoreTrackGoFirstAction	Track	Go to first score track	Go to first track	0x1f0cf	Ctrl+Page Up
0x36006	pvl::ScoreTrackGoPrevAction	Track	Go to prev score track	Go to prev track	0x1f0cf	Ctrl+Up
0x36005	pvl::ScoreTrackGoNextAction	Track	Go to next score track	Go to next track	0x1f0cf	Ctrl+Down
0x36004	pvl::ScoreTrackGoLastAction	Track	Go to last score track	Go to last track	0x1f0cf	Ctrl+Page Down
0x36007	pvl::ScoreTrackMoveDownAction	Track	Move score track down	Move the current score track down	0x1f0df	Ctrl+Alt+Down
0x36008	pvl::ScoreTrackMoveUpAction	Track	Move score track up	Move the current score track up	0x1f0df	Ctrl+Alt+Up
0x36009	pvl::ScoreTrackMuteAction	Track	Mute score track	action.track.mute	0x1f043	
0x3600a	pvl::ScoreTrackSoloAction	Track	Solo score track	action.track.solo	0x1f043	
0x3600b	pvl::ScoreTrackVolumeAction	Track	action.track.set-volume	action.track.set-volume	0x1f043	
0x3600c	pvl::ScoreTrackBalanceAction	Track	action.track.set-balance	action.track.set-balance	0x1f043	
0x3600d	pvl::ScoreTrackReverbAction	Track	action.track.set-reverb	action.track.set-reverb	0x1f043	
0x3600f	pvl::ScoreTrackPropsAction	Track	Score track properties...	Selected score track properties	0x1f15f	F6
0x3600e	pvl::ScoreTrackAudioVolumeAction	Audio backing track	action.track.set-brack-volume	action.track.set-brack-volume	0x1f043	
0x36019	pvl::ScoreTrackTimeOffsetAction	Audio backing track	action.track.set_audio_time_offset	action.track.set_audio_time_offset	0x1f157	
0x37000	pvl::AddMeasureAction	Measure	Add measure...	Add a measure(s)	0x1f1df	Ctrl+Insert
0x37002	pvl::RemoveMeasureAction	Measure	Delete measure	Delete the selected measure(s)	0x1f1df	Ctrl+Delete
0x37003	pvl::ChangeClefAction	Measure	Clef...	Clef	0x1f1df	k
0x37004	pvl::ChangeTempoAction	Measure	Tempo...	Tempo	0x1f15f	Ctrl+Shift+t
0x37005	pvl::ChangeTimeSignatureAction	Measure	Time Signature...	Time signature	0x1f15f	Ctrl+t
0x37006	pvl::ChangeKeySignAction	Measure	Key Signature...	Key signature	0x1f1df	Ctrl+k
0x37007	pvl::ChangeTripletFeelAction	Measure	Triplet Feel...	Triplet feel	0x1f1df	Ctrl+Slash
0x37008	pvl::ChangeOpenRepeatAction	Measure	Opening repeat	action.measure.change-open-repeat	0x1f1df	Left bracket
0x37009	pvl::ChangeAltRepeatAction	Measure	Alternate endings...	Alternate endings	0x1f1df	
0x3700a	pvl::ChangeCloseRepeatAction	Measure	Closing repeat...	Closing repeat	0x1f1df	Right bracket
0x38005	pvl::ChangeDurationAction	Beat	Duration...	Duration	0x1f1df	Alt+d
0x38006	pvl::ChangeDurationActionWhole	Beat	Whole	Whole	0x1f1df	Alt+w
0x38007	pvl::ChangeDurationActionHalf	Beat	Half	Half	0x1f1df	Alt+h
0x38008	pvl::ChangeDurationActionQuarter	Beat	Quarter	Quarter	0x1f1df	Alt+q
0x38009	pvl::ChangeDurationActionEighth	Beat	Eighth	Eighth	0x1f1df	Alt+e
0x3800a	pvl::ChangeDurationActionSixteenth	Beat	Sixteenth	Sixteenth	0x1f1df	Alt+s
0x3800b	pvl::ChangeDurationActionThirtySecond	Beat	Thirty Second	Thirty Second	0x1f1df	Alt+t
0x3800c	pvl::ChangeDurationActionSixtyFourth	Beat	Sixty Fourth	Sixty Fourth	0x1f1df	Alt+f
0x38011	pvl::ChangeDynamicAction	Beat	Dynamic...	Dynamic	0x1f1df	Alt+y
0x38012	pvl::ChangeDynamicActionPianoPianissimo	Beat	Piano Pianissimo	action.beat.set-dynamic.PianoPianissimo	0x1f1d7	
0x38013	pvl::ChangeDynamicActionPianissimo	Beat	Pianissimo	action.beat.set-dynamic.Pianissimo	0x1f1d7	
0x38014	pvl::ChangeDynamicActionPiano	Beat	Piano	action.beat.set-dynamic.Piano	0x1f1d7	
0x38015	pvl::ChangeDynamicActionMezzoPiano	Beat	Mezzo Piano	action.beat.set-dynamic.MezzoPiano	0x1f1d7	
0x38016	pvl::ChangeDynamicActionMezzoForte	Beat	Mezzo Forte	action.beat.set-dynamic.MezzoForte	0x1f1d7	
0x38017	pvl::ChangeDynamicActionForte	Beat	Forte	action.beat.set-dynamic.Forte	0x1f1d7	
0x38018	pvl::ChangeDynamicActionFortissimo	Beat	Fortissimo	action.beat.set-dynamic.Fortissimo	0x1f1d7	
0x38019	pvl::ChangeDynamicActionForteFortissimo	Beat	Forte Fortissimo	action.beat.set-dynamic.ForteFortissimo	0x1f1d7	
0x3801a	pvl::BeatToggleAccentedAction	Beat	Accented	Accented beat	0x1f0df	
0x3801b	pvl::BeatToggleHAccentedAction	Beat	Heav. Accented	Heavily accented beat	0x1f0df	
0x3800d	pvl::ChangeDottedAction	Beat	Dotting	action.beat.change-dotted	0x1f1df	Period
0x3800e	pvl::ChangeDoubleDottedAction	Beat	Double Dotting	action.beat.change-double-dotted	0x1f1df	Ctrl+Period
0x3800f	pvl::ChangeTiedAction	Beat	Tied Note	action.note.change-tied	0x1f1ff	L
0x38010	pvl::ChangeDivisionTypeAction	Beat	Triplet	action.beat.change-tuplet	0x1f1df	Slash
0x38000	pvl::ClearBeatAction	Beat	Clear Beat	Clear the current beat	0x1f1df	Shift+Delete
0x38001	pvl::MoveBeatsLeftAction	Beat	Move Beats Left	action.beat.move-left	0x1f1df	Ctrl+Alt+Left
0x38002	pvl::MoveBeatsRightAction	Beat	Move Beats Right	action.beat.move-right	0x1f1df	Ctrl+Alt+Right
0x38003	pvl::ChangeTextAction	Beat	Text...	Beat info text	0x1f0df	T
0x38004	pvl::ChangeChordAction	Beat	Chord...	Beat chord	0x1f1df	A
0x3801c	pvl::ChangeDownstrokeAction	Beat	Brush downstroke...	Brush downstroke	0x1f0df	Ctrl+d
0x3801d	pvl::ChangeUpstrokeAction	Beat	Brush upstroke...	Brush upstroke	0x1f0df	Ctrl+u
0x3801e	pvl::ToggleDownPickAction	Beat	Pickstroke down...	action.beat.toggle-down-pick	0x1f0df	Shift+d
0x3801f	pvl::ToggleUpPickAction	Beat	Pickstroke up...	action.beat.toggle-up-pick	0x1f0df	Shift+u
0x39000	pvl::AddNoteAction	Note	action.note.add	action.note.add	0x1f177	
0x39003	pvl::AddNoteByFretAction	Note	Input tabs note by key 0	action.note.add.by.fret key 0	0x1f177	0
0x39004	pvl::AddNoteByFretAction	Note	Input tabs note by key 1	action.note.add.by.fret key 1	0x1f177	1
0x39005	pvl::AddNoteByFretAction	Note	Input tabs note by key 2	action.note.add.by.fret key 2	0x1f177	2
0x39006	pvl::AddNoteByFretAction	Note	Input tabs note by key 3	action.note.add.by.fret key 3	0x1f177	3
0x39007	pvl::AddNoteByFretAction	Note	Input tabs note by key 4	action.note.add.by.fret key 4	0x1f177	4
0x39008	pvl::AddNoteByFretAction	Note	Input tabs note by key 5	action.note.add.by.fret key 5	0x1f177	5
0x39009	pvl::AddNoteByFretAction	Note	Input tabs note by key 6	action.note.add.by.fret key 6	0x1f177	6
0x3900a	pvl::AddNoteByFretAction	Note	Input tabs note by key 7	action.note.add.by.fret key 7	0x1f177	7
0x3900b	pvl::AddNoteByFretAction	Note	Input tabs note by key 8	action.note.add.by.fret key 8	0x1f177	8
0x3900c	pvl::AddNoteByFretAction	Note	Input tabs note by key 9	action.note.add.by.fret key 9	0x1f177	9
0x3900d	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 0	action.note.add.by.fret NumPad key 0	0x1f177	NumPad 0
0x3900e	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 1	action.note.add.by.fret NumPad key 1	0x1f177	NumPad 1
0x3900f	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 2	action.note.add.by.fret NumPad key 2	0x1f177	NumPad 2
0x39010	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 3	action.note.add.by.fret NumPad key 3	0x1f177	NumPad 3
0x39011	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 4	action.note.add.by.fret NumPad key 4	0x1f177	NumPad 4
0x39012	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 5	action.note.add.by.fret NumPad key 5	0x1f177	NumPad 5
0x39013	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 6	action.note.add.by.fret NumPad key 6	0x1f177	NumPad 6
0x39014	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 7	action.note.add.by.fret NumPad key 7	0x1f177	NumPad 7
0x39015	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 8	action.note.add.by.fret NumPad key 8	0x1f177	NumPad 8
0x39016	pvl::AddNoteByFretNumPadAction	Note	Input tabs note by NumPad key 9	action.note.add.by.fret NumPad key 9	0x1f177	NumPad 9
0x39017	pvl::AddNoteByScoreAction	Note	action.note.add.by.score	action.note.add.by.score	0x1f177	Return
0x39002	pvl::RemoveNoteAction	Note	Delete Note	action.note.remove	0x1f177	Delete
0x39001	pvl::InsertNoteAction	Note	action.note.insert	action.note.insert	0x1f1f7	
0x3901b	pvl::SemitoneDownAction	Note	Semi-tone Down	Semi-tone Down	0x1f1ff	Alt+Minus
0x3901a	pvl::SemitoneUpAction	Note	Semi-tone Up	Semi-tone Up	0x1f1ff	Alt+Plus
0x39018	pvl::StringDownAction	Note	String Down	action.note.string-down	0x1f1ff	Alt+Down
0x39019	pvl::StringUpAction	Note	String Up	action.note.string-up	0x1f1ff	Alt+Up
0x3a001	pvl::EffectChangeAccentedAction	Effects	Accented Note	action.effects.change-accented	0x1f0df	Semicolon
0x3a00d	pvl::EffectChangeBendAction	Effects	Bend...	Bend	0x1f0df	B
0x3a006	pvl::EffectChangeDeadAction	Effects	Dead Note	action.effects.change-dead	0x1f0df	x
0x3a014	pvl::EffectChangeFadeInAction	Effects	Fade In	action.effects.change-fadein	0x1f0df	Shift+Comma
0x3a015	pvl::EffectChangeFadeOutAction	Effects	Fade out	action.effects.change-fadeout	0x1f0df	Shift+Period
0x3a000	pvl::EffectChangeGhostAction	Effects	Ghost Note	action.effects.change-ghost	0x1f0df	o
0x3a00f	pvl::EffectChangeGraceAction	Effects	Grace...	Grace	0x1f0df	g
0x3a007	pvl::EffectChangeHammerAction	Effects	Hammer	action.effects.change-hammer	0x1f0df	h
0x3a010	pvl::EffectChangeHarmonicAction	Effects	Harmonic...	Harmonic	0x1f0df	Shift+h
0x3a002	pvl::EffectChangeHeavilyAccented	Effects	Heavily Accented Note	action.effects.change-heavily-accented	0x1f0df	Shift+Semicolon
0x3a004	pvl::EffectChangeLegatoAction	Effects	Legato	action.effects.change-legato	0x1f0df	Shift+H
0x3a008	pvl::EffectChangeLetRingAction	Effects	Let Ring	action.effects.change-let-ring	0x1f0df	i
0x3a009	pvl::EffectChangePalmMuteAction	Effects	Palm Mute	action.effects.change-palm-mute	0x1f0df	p
0x3a00c	pvl::EffectChangePoppingAction	Effects	Popping	action.effects.change-popping	0x1f0df	Shift+p
0x3a00b	pvl::EffectChangeSlappingAction	Effects	Slapping	action.effects.change-slapping	0x1f0df	s
0x3a013	pvl::EffectChangeSlideAction	Effects	Slide	action.effects.change-slide	0x1f0df	Shift+s
0x3a003	pvl::EffectChangeStaccatoAction	Effects	Staccato	action.effects.change-staccato	0x1f0df	Apostrophe
0x3a00a	pvl::EffectChangeTappingAction	Effects	Tapping	action.effects.change-tapping	0x1f0df	Shift+t
0x3a00e	pvl::EffectChangeTremoloBarAction	Effects	Tremolo Bar...	Tremolo bar	0x1f0df	Shift+w
0x3a012	pvl::EffectChangeTremoloPickingAction	Effects	Tremolo Picking...	Tremolo Picking	0x1f0df	Alt+p
0x3a011	pvl::EffectChangeTrillAction	Effects	Trill...	Trill	0x1f0df	Shift+t
0x3a005	pvl::EffectChangeVibratoAction	Effects	Vibrato	action.effects.change-vibrato	0x1f0df	v
0x35000	pvl::AddMarkerAction	Label	Add...	Add label	0x1f0df	Alt+Shift+Insert
0x35001	pvl::EditMarkerAction	Label	Edit...	Edit label	0x1f0df	Alt+F6
0x35004	pvl::GotoFirstMarkerAction	Label	First	Goto first label	0x1f08f	Alt+Shift+Home
0x35007	pvl::GotoLastMarkerAction	Label	Last	Goto last label	0x1f08f	Alt+Shift+End
0x35003	pvl::GotoMarkerAction	Label	Go To	Goto the selected label	0x1f087	
0x35006	pvl::GotoNextMarkerAction	Label	Next	Goto next label	0x1f08f	Alt+Shift+Right
0x35005	pvl::GotoPrevMarkerAction	Label	Previous	Goto prev label	0x1f08f	Alt+Shift+Left
0x35002	pvl::RemoveMarkerAction	Label	Delete...	Delete label	0x1f0df	Alt+Shift+Delete
0x33004	pvl::TransportSeekFirstAction	Transport	First measure	First measure	0x1f00f	Ctrl+Home
0x33002	pvl::TransportSeekBackwardAction	Transport	Prev measure	Prev measure	0x1f00f	Ctrl+Left
0x33003	pvl::TransportSeekForwardAction	Transport	Next measure	Next measure	0x1f0cf	Ctrl+Right
0x33005	pvl::TransportSeekLastAction	Transport	Last measure	Last measure	0x1f00f	Ctrl+End
0x33000	pvl::TransportPlayAction	Transport	Play	Play/Pause	0x1f00f	Space
0x33001	pvl::TransportStopAction	Transport	Stop	Stop	0x1f00f	Alt+Space
0x33007	pvl::ToggleCountdownAction	Transport	Countdown	Activate one-bar countdown before playback	0x1f007	
0x33008	pvl::TransportLoopAction	Transport	Loop...	Loop	0x1f05f	F9
0x33009	pvl::PlayTempoAction	Transport	Playback rate	Choose a playback rate	0x1f007	
0x3b202	pvl::RecorderToggleAction	Transport	Start/Stop Recording	Start/stop recording	0x1f00f	Ctrl+r
0x3b200	pvl::RecorderStartAction	Transport	Start Audio Recording	Start audio recording	0x1f007	Ctrl+r
0x3b201	pvl::RecorderStopAction	Transport	Stop Recording	Stop recording	0x1f007	Ctrl+r
0x3b203	pvl::RecorderOptionsAction	Transport	Audio Recording Options	Audio Recording options	0x1f007	
0x3b204	pvl::RecorderHistoryAction	Transport	Audio Recording History	Audio recording history	0x1f007	
0x31100	pvl::OptionsAction	Options	Show options...	Shows the Options page	0x1f00f	
0x31101	pvl::OptionsDevicesAction	Options	Audio Devices...	action.options.devices	0x1f007	
0x31107	pvl::OptionsPlayAlongAction	Options	Ridu Zuder FX...	action.options.preferences	0x1f007	
0x31106	pvl::OptionsKeysAction	Options	Shortcut Keys...	action.options.keys	0x1f007	
0x31102	pvl::OptionsPluginsAction	Options	Audio Plugins...	action.options.plugins	0x1f007	
0x31104	pvl::OptionsRecordingAction	Options	Audio Recording...	action.options.audio.recording	0x1f007	
0x31105	pvl::OptionsPrefsAction	Options	Preferences...	action.options.preferences	0x1f007	
0x3c000	pvl::ScaleSelectorAction	Tools	Scales...	Scales	0x1f087	
0x3c001	pvl::TransposeAction	Tools	Transpose notes...	Transpose notes	0x1f1d7	
0x3c002	pvl::BpmCaunterAction	Tools	BPM Counter...	BPM counter	0x1f087	
0x3b100	pvl::SarnsetImportFromXmlAction	Tools	action.sarnset.import-xml	action.sarnset.import-xml	0x1f047	
0x3d000	pvl::HelpAction	Help	Help...	Shows the Help page	0x1f00f	Ctrl+Shift+F1
0x3d001	pvl::HelpUserGuideAction	Help	User Guide...	User guide	0x1f007	
0x3d002	pvl::HelpFeedbackAction	Help	Contact us...	Contact us	0x1f007	
0x3d003	pvl::HelpCheckUpdatesAction	Help	Check for Updates...	Check for updates	0x1f007	
0x3d004	pvl::HelpAboutAction	Help	About...	About	0x1f007	
0x3b000	pvl::GraphAddPluginAction	Sarnspace	action.graph.addPlugin	action.graph.addPlugin	0x1f047	
0x3b001	pvl::GraphDeletePluginAction	Sarnspace	action.graph.deletePlugin	action.graph.deletePlugin	0x1f047	
0x3b002	pvl::GraphMovePluginAction	Sarnspace	action.graph.movePlugin	action.graph.movePlugin	0x1f047	
0x3b003	pvl::GraphDisconnectPluginAction	Sarnspace	action.graph.disconnectPlugin	action.graph.disconnectPlugin	0x1f047	
0x3b004	pvl::GraphAddConnectionAction	Sarnspace	action.graph.addConnection	action.graph.addConnection	0x1f047	
0x3b005	pvl::GraphDeleteConnectionAction	Sarnspace	action.graph.deleteConnection	action.graph.deleteConnection	0x1f047	
0x3b006	pvl::GraphChangeConnectionAction	Sarnspace	action.graph.changeConnection	action.graph.changeConnection	0x1f047	
0x3b007	pvl::GraphConnectPluginAction	Sarnspace	action.graph.connectPlugin	action.graph.connectPlugin	0x1f047	
0x3b008	pvl::GraphConnectToInputAction	Sarnspace	action.graph.connectToInput	action.graph.connectToInput	0x1f047	
0x3b009	pvl::GraphConnectToOutputAction	Sarnspace	action.graph.connectToOutput	action.graph.connectToOutput	0x1f047	
0x3b00a	pvl::GraphDirectConnectAction	Sarnspace	action.graph.direct.connect	action.graph.direct.connect	0x1f047	
0x3d01f	pvl::VornSetDeviceEditorModeAction	VORN	VORN Editor mode	action.vorn.view.editor-mode	0x10007	
0x3d02c	pvl::VornShowTunerPopupAction	VORN	Show tuner	Show tuner	0x1f007	
0x3d005	pvl::TrackToggleVisibleAction	HDR Tracks	hdr.track.toggle.vis	hdr.track.toggle.vis	0x1f043	
0x3d006	pvl::TrackToggleCollapseAction	HDR Tracks	hdr.track.expand	hdr.track.expand	0x1f043	
0x3d007	pvl::TrackToggleMuteAction	HDR Tracks	hdr.track.toggle.mute	hdr.track.toggle.mute	0x1f043	
0x3d008	pvl::TrackToggleSoloAction	HDR Tracks	hdr.track.toggle.solo	hdr.track.toggle.solo	0x1f043	
0x3d009	pvl::TrackToggleLockAction	HDR Tracks	hdr.track.toggle.lock	hdr.track.toggle.lock	0x1f043	
0x3d00e	pvl::TrackSetNameAction	HDR Tracks	change.track.name	change.track.name	0x1f043	
0x3d00f	pvl::TrackSetColourAction	HDR Tracks	change.track.colour	change.track.colour	0x1f043	
0x3d00a	pvl::TrackSetGainAction	HDR Tracks	change.track.gain	change.track.gain	0x1f043	
0x3d00b	pvl::TrackSetPanAction	HDR Tracks	change.track.pan	change.track.pan	0x1f043	
0x3d00c	pvl::TrackSetVolumeAction	HDR Tracks	change.track.volume	change.track.volume	0x1f043	
0x3d014	pvl::TrackChannelRouteNormalAction	HDR Tracks	Play stereo audio	Play stereo audio	0x1f043	
0x3d015	pvl::TrackChannelRouteLeftAction	HDR Tracks	Play mono left channel	Play mono left channel	0x1f043	
0x3d016	pvl::TrackChannelRouteRightAction	HDR Tracks	Play mono right channel	Play mono right channel	0x1f043	
0x3d024	pvl::TrackMetronomeSoundAction	HDR Tracks	Metronome sound	Set the metronome sound type	0x1f043	
0x3d00d	pvl::TrackSetEqAction	HDR Tracks	change.track.eq	Track Equalizer	0x1f043	
0x3d010	pvl::AudioTrackVisiblyAction	Backing track	Show backing track	Show/hide backing track	0x1f043	
0x3d012	pvl::AudioTrackAddDataAction	Backing track	Add an audio backing tack	Add an audio audio backing tack	0x2057	
0x3d013	pvl::AudioTrackRemoveDataAction	Backing track	Remove audio backing tack	Remove the audio backing tack	0x20d7	
0x3d017	pvl::AudioTrackTimeOffsetAction	Backing track	action.track.set_audio_time_offset	action.track.set_audio_time_offset	0x1f057	
0x3d018	pvl::VornTrackVisiblyAction	Ridu zuder track	Show play-along track	Show/hide play-along track	0x1f043	
0x3d019	pvl::VornTrackAddPresetAction	Ridu zuder track	Add FX set	Add FX set	0x1f043	
0x3d02a	pvl::VornTrackEditPresetAction	Ridu zuder track	Edit FX set	Edit FX set	0x1f043	
0x3d02b	pvl::VornTrackRemovePresetAction	Ridu zuder track	Remove FX set	Remove FX set	0x1f043	
0x3d023	pvl::MetrTrackToggleMuteAction	Metronome tarck	Metronome	Activate the metronome sound during playback	0x1f043	
)rows";
}
