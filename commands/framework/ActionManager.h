#pragma once

#include "commands/framework/EventListener.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <map>
#include <memory>
#include <vector>

namespace cmn
{
    class AppDialogPanel;
}

namespace pvl
{
    class SongDoc;
    class ActionBase;
    class ActionCategoty;
    class ActionContextBase;
    class EventManager;
    class Caret;
    class ActionDialog;
    struct MidiPlayerMode;
    class Chord;
    class Duration;
    class Measure;
    class Note;
    class Track;
    class Voice;
    class FxSet;
    class EffectBend;
    class EffectTremoloBar;
    class EffectGrace;
    class EffectHarmonic;
    class EffectTrill;
    class EffectTremoloPicking;

    /** The command manager of one song document (or of the application while no document is
        shown): it registers the commands, decides whether a command may run, runs it, keeps the
        undo history, undoes and redoes, and announces every step on its own event bus, which is
        also the document's bus.

        Callers never run a command directly: they post its context (postAction), and the
        manager, a listener on its own bus, performs it on the message thread. Every refused,
        run, undone or redone command is reported as an analytics event "act_m_...".

        A command that throws while it executes or undoes counts as failed: the manager leaves
        every lock it took for it, restarts what it paused and records nothing.
    */
    class ActionManager : public EventListener
    {
    public:
        /** The ids of the manager's own Undo and Redo, and the id of the post-execution event
            that announces a cleared history. */
        static constexpr int undoActionId = 0x31006;
        static constexpr int redoActionId = 0x31007;
        static constexpr int clearedHistoryId = 0x31008;

        /** The id of the category whose name Undo and Redo show ("Edit"). */
        static constexpr int editCategoryId = 5;

        /** The id of the category of the colour-theme commands ("Choose a UI theme"). */
        static constexpr int themeCategoryId = 25;

        /** The numbers of the special tracks in track arguments. */
        static constexpr int metronomeTrackNumber = -3;
        static constexpr int playAlongTrackNumber = -8;
        static constexpr int firstBackingTrackNumber = -32;

        /** The mask of a new manager: the application's own. */
        static constexpr int applicationMask = 0x1000;

        /** The history keeps at most this many entries; trimming never goes below the minimum. */
        static constexpr int maxRecordedEntries = 1024;
        static constexpr int minKeptEntries = 30;

        /** Vetoes runs of commands; asked in order before every run. */
        class Interceptor
        {
        public:
            virtual ~Interceptor() = default;

            /** True stops the command with the id from running with the context. */
            virtual bool isIntercepted (int actionId, const std::shared_ptr<ActionContextBase>& context) = 0;
        };

        //==============================================================================
        /** A manager for the document (null for the application's own), with the mask 0x1000
            and a new bus; it does not listen until initialise. */
        explicit ActionManager (SongDoc* document);
        ~ActionManager() override;

        /** Listens on its own bus for the command events and registers the commands. */
        void initialise();

        /** The availability mask: a command is available when its flags share a bit with it. */
        void setMask (int newMask)                                      { mask = newMask; }
        int getMask() const noexcept                                    { return mask; }

        /** Appends the category unless one with its id is there; answers the category given. */
        std::shared_ptr<ActionCategoty> addCategory (std::shared_ptr<ActionCategoty> category);

        /** Adds the category as addCategory does, adds the command to it and stores the command
            under its id (replacing an earlier one). */
        void addAction (const std::shared_ptr<ActionCategoty>& category, const std::shared_ptr<ActionBase>& action);

        /** The ids of the registered commands, in ascending order. */
        std::vector<int> getActionIds() const;

        /** The command with the id, or empty. */
        std::shared_ptr<ActionBase> findAction (int actionId) const;

        const std::vector<std::shared_ptr<ActionCategoty>>& getCategories() const noexcept { return categories; }

        /** The category with the id, or empty. */
        std::shared_ptr<ActionCategoty> findCategory (int categoryId) const;

        void addInterceptor (std::shared_ptr<Interceptor> interceptor);
        void removeInterceptor (const std::shared_ptr<Interceptor>& interceptor);

        //==============================================================================
        /** The manager's own bus. */
        EventManager& getEventManager() const noexcept                  { return *eventManager; }

        void addPreExecutionListener (EventListener* listener);
        void addPostExecutionListener (EventListener* listener);
        void removePostExecutionListener (EventListener* listener);

        SongDoc* getDocument() const noexcept                           { return document; }

        //==============================================================================
        bool isActionEnabled (int actionId) const;
        bool isActionChecked (int actionId) const;
        bool canUndo() const;
        bool canRedo() const;

        /** The name and description of a command, Undo and Redo included; empty for an id with
            no command. */
        juce::String getActionName (int actionId) const;
        juce::String getActionDescription (int actionId) const;

        /** Fills the JUCE command description of the command (Undo and Redo included). */
        void getCommandInfo (int actionId, juce::ApplicationCommandInfo& info) const;

        /** Brings the button's texts, enabled and ticked state in line with the command. */
        void updateCommandControl (juce::Button& button, int actionId, bool updateTexts) const;

        /** Gives the control the command's name and, when it takes tooltips, its description. */
        void bindControl (juce::Component& control, int actionId) const;

        /** A measure number below 1 becomes the number of the caret's measure. */
        int resolveMeasureNumber (int measureNumber) const;

        /** The document's caret; empty without a document. */
        std::shared_ptr<Caret> getCaret() const;

        //==============================================================================
        /** Shows the command dialog in a call-out pointing at the anchor's screen bounds, or
            without an anchor over the application's main window; the call-out owns the dialog.
            A null dialog is ignored. */
        static void showActionDialog (ActionDialog* dialog, juce::Component* anchor);

        /** The same call-out step for any dialog panel. */
        static void showDialogPanel (cmn::AppDialogPanel* dialog, juce::Component* anchor);

        /** Shows the content modally in a dialog window titled with the content's name, centred
            at the content's size and not resizable; Escape or the close button end it, and the
            window and the content are then deleted. Content that is null or has no area is
            ignored (and not deleted). */
        static void showActionModalDialog (juce::Component* content);
        static void showModalDialog (juce::Component* content)         { showActionModalDialog (content); }

        /** The loop command (0x33008). Without ask, posts the mode. With ask, looks at the
            player's mode: while it does not loop, or while measures are selected, opens the
            loop dialog for the given mode at the anchor (when the command is enabled) and posts
            nothing; while it loops over no selection, posts the player's settings with the loop
            off and the fixed playback rate. */
        void runTransportLoop (const MidiPlayerMode& mode, bool ask, juce::Component* anchor);

        //==============================================================================
        /** @name Run operations
            The typed entry points of the commands. Each packs its arguments into a new context
            of the command and posts it (the command runs later, on the message thread, through
            the manager's checks), or, when given the no-value argument of a command that needs
            values, opens the command's input dialog instead: at the anchor when one is given,
            else over the application's main window. The dialog paths ask isActionEnabled first
            unless noted, and post nothing. An int argument of -1 (a measure below 1) leaves the
            value for the command to take from the caret when it runs. Message thread.
        */
        ///@{
        void runCopy();
        void runCopyMultitrack();
        void runCut();
        void runCutMultitrack();
        void runPaste();
        /** copies < 1: the paste-special dialog. */
        void runPasteSpecial (int copies, bool replaceExisting);
        void runSelectAll();
        /** measureNumber < 1: the go-to dialog at the anchor. */
        void runGoto (int measureNumber, juce::Component* anchor);
        void runToggleScoreEditionMode();
        void runToggleNaturalKey();

        void runMoveCaretDown();
        void runMoveCaretUp();
        void runMoveCaretLeft();
        void runMoveCaretRight();

        /** A measure below 1 is the caret's measure. */
        void runAddMarker (int measureNumber, const juce::String& name, const juce::String& title, juce::uint32 colour);
        /** The marker dialog for a new marker at the anchor. */
        void runAddMarkerDialog (juce::Component* anchor);
        /** Moves and renames the marker of one measure; a target below 1 is the caret's measure;
            the title is posted trimmed. */
        void runEditMarker (int measureNumber, int targetMeasureNumber, const juce::String& name,
                            const juce::String& title, juce::uint32 colour);
        /** The marker dialog for the marker of the measure (below 1: the caret's, when the
            command is enabled). */
        void runEditMarkerDialog (juce::Component* anchor, int measureNumber);
        void runRemoveMarker (int measureNumber);
        void runGotoMarker (int measureNumber);
        void runGotoFirstMarker();
        void runGotoPrevMarker();
        void runGotoNextMarker();
        void runGotoLastMarker();

        /** position 1 before the current measure, 2 after it, 3 after the last; either below 1:
            the add-measure dialog over the main window (no enabled test). */
        void runAddMeasure (int position, int count);
        /** The add-measure dialog at the anchor (no enabled test). */
        void runAddMeasureDialog (juce::Component* anchor);
        void showAddMeasureDialog (juce::Component* anchor)             { runAddMeasureDialog (anchor); }
        void runClearMeasure();
        void runRemoveMeasure();
        /** clef -1: the clef chooser, preset to the caret measure's clef. */
        void runChangeClef (int clef, juce::Component* anchor);
        /** applyOption 1 selection, 2 whole song, 3 to the end, 4 to the next change, 5 the
            measure only; 0: the tempo dialog. */
        void runChangeTempo (int tempo, int applyOption, int measureNumber, juce::Component* anchor);
        /** applyOption 0: the time-signature dialog. */
        void runChangeTimeSignature (int numerator, int denominator, int applyOption, juce::Component* anchor);
        /** key -1: the key dialog. */
        void runChangeKeySign (int keySignature, int trackNumber, int measureNumber, juce::Component* anchor);
        /** tripletFeel < 0: the triplet-feel dialog. */
        void runChangeTripletFeel (int tripletFeel, int measureNumber, juce::Component* anchor);
        void runChangeOpenRepeat();
        /** endingsMask < 0: the alternate-endings dialog. */
        void runChangeAltRepeat (int endingsMask, int measureNumber, juce::Component* anchor);
        /** repeatCount < 0: the close-repeat dialog. */
        void runChangeCloseRepeat (int repeatCount, int measureNumber, juce::Component* anchor);

        void runClearBeat();
        void runMoveBeatsLeft();
        void runMoveBeatsRight();
        /** An empty text without clear: the text dialog. */
        void runChangeText (const juce::String& text, bool clear, juce::Component* anchor);
        /** An empty chord without clear: the chord dialog. */
        void runChangeChord (const std::shared_ptr<Chord>& chord, bool clear, juce::Component* anchor);
        /** noteValue < 0: the duration dialog over the main window. */
        void runChangeDuration (int noteValue);
        void runChangeDotted();
        void runChangeDoubleDotted();
        void runChangeTied();
        /** Either below 0: the tuplet dialog. */
        void runChangeDivisionType (int enters, int times, juce::Component* anchor);
        /** velocity < 0: the dynamics dialog over the main window. */
        void runChangeDynamic (int velocity);
        void runBeatToggleAccented();
        void runBeatToggleHAccented();
        /** direction -1 down, 1 up, 0 none; strokeDuration < 0: the down-stroke dialog. */
        void runChangeDownstroke (int strokeDuration, int direction, juce::Component* anchor);
        /** The up-stroke dialog, which posts through runChangeDownstroke. */
        void runChangeUpstroke (juce::Component* anchor);
        void runToggleDownPick();
        void runToggleUpPick();

        void runAddNote (const std::shared_ptr<Voice>& voice, const std::shared_ptr<Note>& note, const Duration& duration,
                         juce::int64 songManagerValue, int velocity, int audition);
        void runInsertNote (const std::shared_ptr<Measure>& measure, int firstValue, juce::int64 secondValue,
                            juce::int64 thirdValue, int fourthValue);
        /** An empty note: the caret's note. */
        void runRemoveNote (const std::shared_ptr<Note>& note);
        /** The fret digit 0 to 9, typed on the numeric pad or the number keys. */
        void runAddNoteByFret (int digit, bool fromNumericPad);
        void runAddNoteByScore();
        void runStringDown();
        void runStringUp();
        void runSemitoneUp();
        void runSemitoneDown();

        void runEffectChangeGhost();
        void runEffectChangeAccented();
        void runEffectChangeHeavilyAccented();
        void runEffectChangeStaccato();
        void runEffectChangeLegato();
        void runEffectChangeVibrato();
        void runEffectChangeDead();
        void runEffectChangeHammer();
        void runEffectChangeLetRing();
        void runEffectChangePalmMute();
        void runEffectChangeTapping();
        void runEffectChangeSlapping();
        void runEffectChangePopping();
        /** The effect runs: an empty value removes the effect. The dialog runs open the
            effect's editor at the anchor, without an enabled test. */
        void runEffectChangeBend (const std::shared_ptr<EffectBend>& effect);
        void runEffectChangeBendDialog (juce::Component* anchor);
        void runEffectChangeTremoloBar (const std::shared_ptr<EffectTremoloBar>& effect);
        void runEffectChangeTremoloBarDialog (juce::Component* anchor);
        void runEffectChangeGrace (const std::shared_ptr<EffectGrace>& effect);
        void runEffectChangeGraceDialog (juce::Component* anchor);
        void runEffectChangeHarmonic (const std::shared_ptr<EffectHarmonic>& effect);
        void runEffectChangeHarmonicDialog (juce::Component* anchor);
        void runEffectChangeTrill (const std::shared_ptr<EffectTrill>& effect);
        void runEffectChangeTrillDialog (juce::Component* anchor);
        void runEffectChangeTremoloPicking (const std::shared_ptr<EffectTremoloPicking>& effect);
        void runEffectChangeTremoloPickingDialog (juce::Component* anchor);
        void runEffectChangeSlide();
        void runEffectChangeFadeIn();
        void runEffectChangeFadeOut();

        //==============================================================================
        void runFileNew();
        void runFileOpen();
        void runFileSave();
        void runFileSaveAs();
        void runFileExport();
        void runFilePrint();
        void runFileProperties();
        void runFileExit();

        void runOptions();
        void runOptionsDevices();
        void runOptionsPlugins();
        void runOptionsRecording();
        void runOptionsPrefs();
        void runOptionsKeys();
        void runOptionsPlayAlong();

        void runViewSetColorTheme();
        void runViewSetDarkTheme();
        void runShowScore();
        void runShowTablature();
        void runCompactView();
        void runShowChordDiagram();
        void runShowChordName();
        void runViewSongRemarks();
        void runViewToggleTrackWnd();
        void runViewToggleBarWnd();
        void runViewToggleBeatWnd();
        void runViewToggleNoteWnd();
        void runViewTogglePianoWnd();
        void runViewToggleFretboardWnd();
        void runViewToggleMatrixWnd();
        void runViewToggleTimelineWnd();
        void runViewTogglePedalboarsWnd();
        void runViewToggleMixerWnd();
        void runViewToggleTablatureWindow();
        void runTimelineShowWaveform();
        void runViewSetEditorView();
        void runViewSetPlayer3DView();
        void runViewSetPlayerScoreView();
        void runSetLeftHandFretboard (bool newState);
        void runSetColorCodedTabs (bool newState);
        void runSet3dStringsReversed (bool newState);
        void runCatchPlayhead();

        void runTransportPlay();
        void runTransportStop();
        void runTransportSeekBackward();
        void runTransportSeekForward();
        void runTransportSeekFirst();
        void runTransportSeekLast();
        void runToggleCountdown();
        /** The new playback rate in percent; the command reads the old one from the player. */
        void runPlayTempo (int ratePercent);

        /** The add-track dialog over the main window. */
        void runScoreTrackAdd();
        void runScoreTrackRemove (int trackNumber);
        void runScoreTrackClone();
        void runScoreTrackGoFirst();
        void runScoreTrackGoLast();
        void runScoreTrackGoNext();
        void runScoreTrackGoPrev();
        void runScoreTrackMoveDown();
        void runScoreTrackMoveUp();
        /** An empty track: the caret's track. */
        void runScoreTrackMute (const std::shared_ptr<Track>& track);
        void runScoreTrackSolo (const std::shared_ptr<Track>& track);
        /** The track's properties dialog at the anchor. */
        void runScoreTrackProps (const std::shared_ptr<Track>& track, juce::Component* anchor);
        void runScoreTrackGoTo (int trackNumber);
        void runScoreTrackCollapse (int trackNumber);
        void runScoreTrackTimeOffset (int trackNumber, double timeOffset);

        void runSarnsetImportFromXml (const juce::String& xmlText);
        void runRecorderStart();
        void runRecorderStop();
        void runRecorderToggle();
        /** Without recording presets, the recording options page; else the recorder's options
            dialog at the anchor (no enabled test). */
        void runRecorderOptions (juce::Component* anchor);
        /** The recordings dialog at the anchor (no enabled test). */
        void runRecorderHistory (juce::Component* anchor);

        /** The scale chooser at the anchor; without one it offers only Close (no enabled test). */
        void runScaleSelector (juce::Component* anchor);
        /** scope 1 whole song, 2 current track, 3 selected bars. */
        void runTranspose (int scope, int semitones, bool keepStrings, bool transposeChords);
        /** The transpose and tap-tempo dialogs over the main window (no enabled test). */
        void runTransposeDialog();
        void runBpmCaunter();

        void runHelp();
        void runHelpUserGuide();
        void runHelpFeedback();
        void runHelpCheckUpdates();
        void runHelpAbout();

        /** Track-header operations; special tracks: -3 metronome, -8 play-along, -32 the first
            backing track. */
        void runTrackToggleVisible (int trackNumber);
        void runTrackToggleCollapse (int trackNumber);
        void runTrackToggleMute (int trackNumber);
        void runTrackToggleSolo (int trackNumber);
        void runTrackToggleLock (int trackNumber);
        void runTrackSetGain (int trackNumber, float newValue, float oldValue);
        void runTrackSetPan (int trackNumber, float newValue, float oldValue);
        void runTrackSetVolume (int trackNumber, float newValue, float oldValue);
        /** The track's equaliser dialog at the anchor (no enabled test). */
        void runTrackSetEq (int trackNumber, juce::Component* anchor);
        void runTrackSetName (int trackNumber, const juce::String& newName);
        void runTrackSetColour (int trackNumber, juce::uint32 newColour);
        void runAudioTrackVisibly();
        /** An empty file makes the command ask for one when it runs. */
        void runAudioTrackAddData (const juce::String& file);
        void runAudioTrackRemoveData();
        void runTrackChannelRouteNormal (int trackNumber);
        void runTrackChannelRouteLeft (int trackNumber);
        void runTrackChannelRouteRight (int trackNumber);
        void runAudioTrackTimeOffset (double seconds);
        void runVornTrackVisibly();
        void runVornTrackAddPreset (int trackNumber, const std::shared_ptr<FxSet>& preset, int measureNumber);
        /** The FX-set editor in a modal dialog window, adding or editing (no enabled test). */
        void runVornTrackAddPresetDialog (int trackNumber, int measureNumber);
        void runVornTrackEditPresetDialog (int trackNumber, int measureNumber);
        void runVornTrackRemovePreset (int trackNumber, int measureNumber);
        void runMetronomeToggleMute();
        void runMetronomeSoundType (int trackNumber, int soundType);
        void runTrackCollapseAll();
        void runTrackExpandAll();
        void runVornShowTunerPopup();
        ///@}

        //==============================================================================
        /** Posts an execution event for the context: the command runs on the message thread. */
        void postAction (const std::shared_ptr<ActionContextBase>& context);

        /** Post an undo or redo event. */
        void postUndo();
        void postRedo();

        /** Checks, announces, runs (or undoes, or redoes), records and announces the outcome of
            the command of the context. Answers whether the command ran successfully. */
        bool perform (const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo);

        /** Runs the command and records the context when it succeeded and is undoable. */
        bool executeAndRecord (const std::shared_ptr<ActionBase>& action, const std::shared_ptr<ActionContextBase>& context);

        /** Send at once the pre- or post-execution event. */
        void notifyPreExecution (int actionId, const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo);
        void notifyPostExecution (int actionId, const std::shared_ptr<ActionContextBase>& context, bool undo, bool redo);

        /** Empties the undo history. */
        void clearUndoHistory();

        /** Drops the entries that could be redone and trims the history to its limit. */
        void trimHistory();

        //==============================================================================
        const std::vector<std::shared_ptr<ActionContextBase>>& getHistory() const noexcept { return history; }
        int getHistoryIndex() const noexcept                            { return historyIndex; }

        /** The manager lock, held by perform and clearUndoHistory. */
        juce::CriticalSection& getLock() noexcept                       { return lock; }

        //==============================================================================
        /** Handles the command events of its own bus (types 5 to 9). */
        void onEvent (EventBase& event) override;

    protected:
        /** Registers the manager's categories and commands. */
        virtual void registerActions();

    private:

        bool isIntercepted (int actionId, const std::shared_ptr<ActionContextBase>& context) const;
        void enterCommandLock();
        void leaveCommandLock();

        std::shared_ptr<EventManager> eventManager;
        bool busy = false;
        SongDoc* const document;
        std::vector<std::shared_ptr<ActionCategoty>> categories;
        std::map<int, std::shared_ptr<ActionBase>> actions;
        std::vector<std::shared_ptr<Interceptor>> interceptors;
        int mask = applicationMask;
        juce::CriticalSection lock;
        std::vector<std::shared_ptr<ActionContextBase>> history;
        int historyIndex = 0;
        int commandLockDepth = 0;      // how often this manager entered the document's command lock and has not left it

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionManager)
    };
}
