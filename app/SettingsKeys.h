#pragma once

/** The vocabulary of the score side's settings: every key, key part and settings file name that
    subsystems read and write through the settings files, declared once so that no two places
    spell a key differently.

    Values are stored as text: integers and reals in decimal ("C" locale), booleans as 1 or 0,
    paths one per line, and XML values as a child element of the key's entry. Keys live in the main
    settings file unless their user says otherwise; the transport, tempo-change and chord keys are
    kept per song.
*/
namespace pvl::SettingsKeys
{
    inline constexpr const char* settingsSuffix                = "settings"; // suffix of every settings file name
    inline constexpr const char* keyMappings                   = "key.mappings";
    inline constexpr const char* lastDocuments                 = "last.documents";
    inline constexpr const char* recentEtc                     = "recent.etc";
    inline constexpr const char* recentDocsList                = "recent.docs.list";
    inline constexpr const char* recentFolderList              = "recent.folder.list";
    inline constexpr const char* recentExportFolderList        = "recent.export.folder.list";
    inline constexpr const char* recentAudioFolderList         = "recent.audio.folder.list";
    inline constexpr const char* appColourTheme                = "app.colour.theme";
    inline constexpr const char* appShowSplash                 = "app.show.splash";
    inline constexpr const char* editorViewType                = "editor.view.type";
    inline constexpr const char* dontShowEditorQuickStart      = "dont.show.editor.quick.start";
    inline constexpr const char* appDeviceSelected             = "app.device.selected";
    inline constexpr const char* appPasteNumCopies             = "app.paste.num.copies";
    inline constexpr const char* appPasteReplace               = "app.paste.replace";
    inline constexpr const char* appGotoType                   = "app.goto.type";
    inline constexpr const char* threeDRender                  = "3d.render";
    inline constexpr const char* threeDMultisample             = "3d.multisample";
    inline constexpr const char* options                       = "options"; // joined after a score view's key prefix
    inline constexpr const char* catchPlayhead                 = "catch.playhead"; // joined after a score view's key prefix
    inline constexpr const char* editorOptions                 = "editor.options";
    inline constexpr const char* printOptions                  = "print.options";
    inline constexpr const char* audioPluginsSortOrder         = "audio.plugins.sort.order";
    inline constexpr const char* audioPluginsNameWidth         = "audio.plugins.name.width";
    inline constexpr const char* audioPluginsFormatWidth       = "audio.plugins.format.width";
    inline constexpr const char* audioPluginsCategoryWidth     = "audio.plugins.category.width";
    inline constexpr const char* audioPluginsManufacturerWidth = "audio.plugins.manufacturer.width";
    inline constexpr const char* audioPluginsDescriptionWidth  = "audio.plugins.description.width";
    inline constexpr const char* printPrinter                  = "print.printer";
    inline constexpr const char* printPaper                    = "print.paper";
    inline constexpr const char* printScale                    = "print.scale";
    inline constexpr const char* printLeftMargin               = "print.left.margin";
    inline constexpr const char* printTopMargin                = "print.top.margin";
    inline constexpr const char* printRightMargin              = "print.right.margin";
    inline constexpr const char* printBottomMargin             = "print.bottom.margin";
    inline constexpr const char* printPaperOrientation         = "print.paper.orientation";
    inline constexpr const char* recentlyCrashedPluginsList    = "recently.crashed.plugins.list"; // a file beside the main settings file, not a key
    inline constexpr const char* lastPluginScanPaths           = "last.plugin.scan.paths";
    inline constexpr const char* lastPluginAddPath             = "last.plugin.add.path";
    inline constexpr const char* audioKnownPluginsX64          = "audio.known.plugins.x64";
    inline constexpr const char* virtMidiKeyboardX             = "virt.midi.keyboard.x";
    inline constexpr const char* virtMidiKeyboardY             = "virt.midi.keyboard.y";
    inline constexpr const char* virtMidiKeyboardW             = "virt.midi.keyboard.w";
    inline constexpr const char* virtMidiKeyboardChannel       = "virt.midi.keyboard.channel";
    inline constexpr const char* scaleSharpKeys                = "scale.sharp.keys";
    inline constexpr const char* scaleKey                      = "scale.key";
    inline constexpr const char* scaleIndex                    = "scale.index";
    inline constexpr const char* colorCodedStrings             = "color.coded.strings";
    inline constexpr const char* colorCodedTabs                = "color.coded.tabs";
    inline constexpr const char* fretboardRightHanded          = "fretboard.right.handed";
    inline constexpr const char* fretboardDisplayOptions       = "fretboard.display.options";
    inline constexpr const char* pianoDisplayOptions           = "piano.display.options";
    inline constexpr const char* pianoInputDevice              = "piano.input.device";
    inline constexpr const char* matrixDisplayOptions          = "matrix.display.options";
    inline constexpr const char* matrixSortForward             = "matrix.sort.forward";
    inline constexpr const char* timelineDisplayOptions        = "timeline.display.options"; // joined after a timeline panel's key prefix
    inline constexpr const char* timelineScale                 = "timeline.scale"; // joined after a timeline panel's key prefix
    inline constexpr const char* timelineStringOrder           = "timeline.string.order"; // joined after a timeline panel's key prefix
    inline constexpr const char* timelineShowWaveform          = "timeline.show.waveform";
    inline constexpr const char* timelineShowDetection         = "timeline.show.detection";
    inline constexpr const char* audioDisplayOptions           = "audio.display.options";
    inline constexpr const char* audioScale                    = "audio.scale";
    inline constexpr const char* audioColorBackground          = "audio.color.background";
    inline constexpr const char* audioColorWaveform            = "audio.color.waveform";
    inline constexpr const char* transportMetronome            = "transport.metronome";
    inline constexpr const char* transportMetronomeVolume      = "transport.metronome.volume";
    inline constexpr const char* transportCountdown            = "transport.countdown";
    inline constexpr const char* transportLoop                 = "transport.loop";
    inline constexpr const char* transportLoopType             = "transport.loop.type";
    inline constexpr const char* transportLoopFrom             = "transport.loop.from";
    inline constexpr const char* transportLoopTo               = "transport.loop.to";
    inline constexpr const char* transportLoopCd               = "transport.loop.cd";
    inline constexpr const char* transportTempoPercent         = "transport.tempo.percent";
    inline constexpr const char* transportTempoPercentFrom     = "transport.tempo.percent.from";
    inline constexpr const char* transportTempoPercentTo       = "transport.tempo.percent.to";
    inline constexpr const char* transportTempoPercentInc      = "transport.tempo.percent.inc";
    inline constexpr const char* vornWndWidth                  = "vorn.wnd.width";
    inline constexpr const char* vornWndHeight                 = "vorn.wnd.height";
    inline constexpr const char* metronomeLevel                = "metronome.level";
    inline constexpr const char* metronomeVoice                = "metronome.voice";
    inline constexpr const char* metronomeMute                 = "metronome.mute";
    inline constexpr const char* countdownLevel                = "countdown.level";
    inline constexpr const char* countdownVoice                = "countdown.voice";
    inline constexpr const char* countdownMute                 = "countdown.mute";
    inline constexpr const char* playAlongChRoute              = "play.along.ch.route";
    inline constexpr const char* playAlongGain                 = "play.along.gain";
    inline constexpr const char* playAlongLevel                = "play.along.level";
    inline constexpr const char* playAlongMute                 = "play.along.mute";
    inline constexpr const char* pluginHostChRoute             = "plugin.host.ch.route";
    inline constexpr const char* pluginHostGain                = "plugin.host.gain";
    inline constexpr const char* pluginHostLevel               = "plugin.host.level";
    inline constexpr const char* pluginHostMute                = "plugin.host.mute";
    inline constexpr const char* masterTrackMute               = "master.track.mute";
    inline constexpr const char* masterTrackLevel              = "master.track.level";
    inline constexpr const char* changeTempoApplyOption        = "change.tempo.apply.option";
    inline constexpr const char* changeDynamicApplyOption      = "change.dynamic.apply.option";
    inline constexpr const char* addBarOption                  = "add.bar.option";
    inline constexpr const char* addBarValue                   = "add.bar.value";
    inline constexpr const char* chordSettingsType             = "chord.settings.type";
    inline constexpr const char* chordSettingsOpenPositions    = "chord.settings.open-positions";
    inline constexpr const char* chordSettingsSharp            = "chord.settings.sharp";
    inline constexpr const char* zoom                          = "zoom"; // joined after a score view's key prefix
    inline constexpr const char* sarnspaceRecentFilesX64       = "sarnspace.recent.files.x64";
    inline constexpr const char* sarnspaceDefaultSarnsetX64    = "sarnspace.default.sarnset.x64";
    inline constexpr const char* sarnspaceRecentDir            = "sarnspace.recent.dir";
    inline constexpr const char* sarnspaceInputGain            = "sarnspace.input.gain";
    inline constexpr const char* sarnspaceOutputGain           = "sarnspace.output.gain";
    inline constexpr const char* sarnspaceMidiDevice           = "sarnspace.midi.device";
    inline constexpr const char* preventScreenSaver            = "prevent.screen.saver";
    inline constexpr const char* checkUpdatesOnStartup         = "check.updates.on.startup";
    inline constexpr const char* middleCOctave                 = "middle.c.octave";
    inline constexpr const char* audioImportEncodingQuality    = "audio.import.encoding.quality";
    inline constexpr const char* instrOpenessState             = "instr.openess.state";
    inline constexpr const char* irRecentFiles                 = "ir.recent.files";
    inline constexpr const char* sfRecentFiles                 = "sf.recent.files";
    inline constexpr const char* recentAddedInstr              = "recent.added.instr";
    inline constexpr const char* threeDStringsReversed         = "3d.strings.reversed";
}
