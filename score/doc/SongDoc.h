#pragma once

#include "app/AppSettings.h"
#include "score/doc/DocEditorsHost.h"
#include "ui/DocBase.h"

#include <juce_events/juce_events.h>
#include <map>
#include <memory>
#include <vector>

namespace pvl
{
    class Song;
    class SongFactory;
    class SongManager;
    class ActionManager;
    class MeasureTransferable;
    class EventManager;
    class DocCommandsHost;
    class Caret;
    class Measure;
    class MeasureHeader;
    class Beat;
    class Track;
    class FileFormatManager;
    class MidiPlayer;
    class Transport;
    class AudioRecorder;
    class EditorCache;
    class EditorManager;

    /** The open song: the one object that every command, view and panel of a song holds. It
        owns the song and what works on it for this document: the command manager with its undo
        history and event bus, the caret and the measure selection, and the changed and editing
        flags.

        Two re-entrant locks guard it. The document lock guards the model and the views' state:
        installing a song, resetting the views and rebuilding the playback map take it. The
        command lock is entered and left by the command manager around the commands that change
        the model; threads other than the message thread test both without waiting and skip
        their work while either is taken.

        The document also holds its file: the path, whether the last load or save used the
        native song format, the display name of a downloaded song, and the operations that load,
        save and ask for files with their error texts (empty on success).

        Message thread, except where an operation says otherwise.
    */
    class SongDoc : public cmn::DocBase
    {
    public:
        /** A document around the song, sharing the factory and the song manager with the
            document factory that made it. An empty factory, song manager or song is replaced by
            a new one. */
        SongDoc (std::shared_ptr<SongFactory> factory, std::shared_ptr<SongManager> songManager,
                 std::shared_ptr<Song> song);

        /** A document made by the document factory, sharing its format registry as well. */
        SongDoc (std::shared_ptr<FileFormatManager> registry, std::shared_ptr<SongFactory> factory,
                 std::shared_ptr<SongManager> songManager, std::shared_ptr<Song> song);

        /** Stops playback and recording, stores the document's path in its settings and saves
            them. */
        ~SongDoc() override;

        /** The text in the name of songs stored by the online song hub. */
        static constexpr const char* downloadedSongPrefix = "5BD15AE7635F_";

        //==============================================================================
        /** True when the document differs from its file. */
        virtual bool isChanged() const noexcept                         { return changed; }

        /** Stores the changed flag; a change of it is broadcast to the document's listeners. */
        void setChanged (bool shouldBeChanged) override;
        bool isModified() const override                                { return changed; }

        /** With set, the changed flag becomes true; the change message is sent in any case. */
        virtual void markChangedAndNotify (bool set);

        /** setChanged (true). */
        void markChanged()                                              { setChanged (true); }

        /** Installs the current song again, resetting the document around it; answers an empty text. */
        virtual juce::String clear();

        //==============================================================================
        // The document's file

        /** The display name when set, else the file's name without extension when it exists,
            else "Untitled". */
        virtual juce::String getDisplayName() const;

        const juce::String& getFilePath() const noexcept                { return filePath; }
        void setFilePath (const juce::String& path)                     { filePath = path; }

        /** True when the last load or save used the native song format. */
        bool isNative() const noexcept                                  { return native; }

        /** True when the song came from the online song hub (its file is gone). */
        bool isDownloaded() const noexcept                              { return downloaded; }

        /** Loads a song through the format registry and installs it with the fix-ups that make
            an imported or downloaded song safe to edit. Answers an empty text on success, else
            the error; clears showError when the user cancelled. The old song stays on failure. */
        virtual juce::String loadFromFile (const juce::String& path, bool& showError);

        /** Saves the song with the writer of the path's extension. The file is replaced only
            when the whole song was written; a failed save leaves it as it was. Answers an empty
            text on success, else the error. */
        virtual juce::String saveToFile (const juce::String& path);

        /** The most recent folder of the recent lists. */
        virtual juce::File getLastFolder() const;

        /** Puts the file (unless only its folder is wanted) and its folder into the recent lists. */
        virtual void rememberFile (const juce::String& path, bool folderOnly);

        /** The file with the default save extension (or none), renamed with a number when that
            file exists. */
        virtual juce::File fileForSaving (const juce::File& file, bool noExtension) const;

        /** Loads with a busy message; a failure is shown to the user unless cancelled. */
        juce::String openFile (const juce::String& path, bool remember);

        /** Asks for a file and opens it; "User cancelled" when none was chosen. */
        juce::String openWithChooser();

        /** Saves with a wait cursor and, on failure, an error message: 0 saved, 1 cancelled,
            2 failed. An empty path asks for one when askIfEmpty is set. */
        int saveToFileWithFeedback (const juce::String& path, bool askIfEmpty, bool report);

        /** Saves to the native file, or asks for one. */
        int saveCurrent();

        /** Asks for a file name and saves there. */
        int saveAs();

        /** For a changed document asks whether to save: 0 go on, 1 stay, or a save result. */
        int askSaveChanges();

        /** Asks whether an existing file may be overwritten. */
        bool confirmOverwrite (const juce::String& path);

        /** The key of the document's own settings file: a hash of the file path. */
        juce::String getDocumentId() const;

        /** The document's own settings file; null without application settings. */
        AppSettings::ConfigFile* getSettings() const;

        /** The application's main settings file; null without application settings. */
        AppSettings::ConfigFile* getMainSettings() const;

        /** Puts the path's folder at the front of the recent export folders. */
        void rememberExportFolder (const juce::String& path);

        /** Native, with a file path that names an existing entry. */
        bool hasExistingNativeFile() const;

        /** Under the document lock clears the undo history and sends the update of kind 7, then
            announces the caret. */
        void markSaved();

        /** The registry the document loads and saves through. */
        FileFormatManager& getFormatRegistry() const noexcept          { return *formatRegistry; }

        //==============================================================================
        /** Guards the model and the views' state; held to install a song, reset the views and
            rebuild the playback map. */
        juce::CriticalSection& getDocumentLock() noexcept               { return documentLock; }

        /** Held by the command manager from a changing command's pre-execution event to its
            post-execution event. */
        juce::CriticalSection& getCommandLock() noexcept                { return commandLock; }

        //==============================================================================
        const std::shared_ptr<Song>& getSong() const noexcept           { return song; }

        /** Installs a song (keeping the current one when none is given): the caret is placed
            again, the undo history is cleared and the views hear of the new song. */
        void setSong (std::shared_ptr<Song> newSong);

        /** The factory every model object of this document is made with. */
        SongFactory& getSongFactory() const noexcept                    { return *songFactory; }
        const std::shared_ptr<SongFactory>& getSongFactoryPtr() const noexcept { return songFactory; }

        /** The song manager that edits the song. */
        const std::shared_ptr<SongManager>& getSongManager() const noexcept { return songManager; }

        //==============================================================================
        /** The document's command manager, made with the document through the installed
            factory of DocCommandsHost. */
        ActionManager& getActionManager();

        /** The document's event bus: its command manager's bus. */
        EventManager& getEventManager();

        /** What the document knows of its commands; throws std::logic_error when the document
            was made while no factory was installed. */
        DocCommandsHost& getCommands();

        /** The same, or null for a document made while no factory was installed. */
        DocCommandsHost* findCommands() const noexcept                  { return commands.get(); }

        /** The document's caret, created on first use. */
        const std::shared_ptr<Caret>& getCaret();

        /** The document's player, transport and recorder, created on first use. */
        MidiPlayer& getMidiPlayer();
        Transport& getTransport();

        /** The transport when it has been made; null otherwise. */
        Transport* findTransport() const noexcept                       { return transport.get(); }
        AudioRecorder& getRecorder();

        /** The player in shared ownership, for a thread that must keep it alive while it runs. */
        std::shared_ptr<MidiPlayer> getMidiPlayerPtr();

        /** The play-position cache and the event sender of the document's editors. */
        EditorCache& getEditorCache();
        EditorManager& getEditorManager();

        //==============================================================================
        // Song positions: score ticks (where a measure is written) and playback ticks (along
        // the played order of the play range, repeats unfolded).

        /** The playback tick of the start of the first playing, inside the loop range, of the
            measure that holds the score tick; the range start for a tick before the range, the
            start of the range's last playing for a tick after it. */
        juce::int64 toPlaybackTick (juce::int64 scoreTick);

        /** The header of the measure played at the playback tick, with the score tick and the
            header's index; before the range the range's first measure at the range start, past
            it the range's last measure at its last tick. Empty without a played measure. */
        std::shared_ptr<MeasureHeader> findPlayedMeasure (juce::int64 playbackTick, juce::int64* scoreTick,
                                                          int* headerIndex);

        /** Refreshes the player's play range (only when idle) and answers its start tick. */
        juce::int64 getPlayStartTick();

        /** The loop's first and last measure numbers, within the song. */
        std::pair<int, int> getLoopRange();

        /** The track with the number, or none without a song. */
        std::shared_ptr<Track> findTrack (int number) const;

        /** Appends the special tracks, then the audio tracks, then the score tracks. */
        void collectTracks (std::vector<std::shared_ptr<Track>>& tracks) const;

        /** Collapses or expands a track that can be; true when its state changed. */
        bool setTrackCollapsed (int number, bool collapsed);

        /** The collapsed state of every visible collapsible track, by number. */
        std::map<int, bool> getCollapsedStates() const;
        void restoreCollapsedStates (const std::map<int, bool>& states);

        /** Invokes the song-remarks command when the song asks for its remarks to be shown. */
        void showRemarksIfFlagged();

        /** Over the visible collapsible tracks: one is expanded / one is collapsed. */
        bool anyTrackExpanded() const;
        bool anyTrackCollapsed() const;

        /** Tells the tracks whether any track is soloed; the audio and score tracks and the
            player hear of it only while the player is busy. */
        void updateSoloState();

        /** Replaces the song without installing it again (no reset of player or history). */
        void replaceSong (std::shared_ptr<Song> newSong);

        //==============================================================================
        /** The player's pause and loop flags, and whether its count-down runs. */
        bool isPlayerPaused();
        bool isLoopEnabled();
        bool isCountingDown();

        /** The header that holds the player's current tick, or none. */
        std::shared_ptr<MeasureHeader> getHeaderAtPlayTick();

        /** The measure the document works on: during a looped count-down the caret track's
            measure under the play tick, else the caret's measure. */
        std::shared_ptr<Measure> getCurrentMeasure();

        /** Moves the caret to the measure with the number (1-based) in the current measure's
            track and announces it; false when there is no such measure. */
        bool moveCaretToMeasure (int measureNumber);

        /** The player's default playback mode with the loop on, applied through the transport. */
        void applyDefaultPlayerMode();

        /** The recorder's recording flag and the number of takes it holds. */
        bool isRecording();
        int getRecordingCount();

        //==============================================================================
        /** The name and description of a command, and the name of a command category (empty
            when there is none with the id). */
        juce::String getActionName (int actionId);
        juce::String getActionDescription (int actionId);
        juce::String getActionCategoryName (int categoryId);

        //==============================================================================
        /** Whether editing is switched on (true when the document is made). */
        bool isEditingEnabled() const noexcept                          { return editingEnabled; }

        /** Stores the flag and tells every editor of the editor list. */
        void setEditingEnabled (bool shouldBeEnabled);

        /** Inverts the editing flag (the toggle-editing-mode command). */
        void toggleEditingMode();

        /** The editing-mode bits of the tablature view's editing kit: 0x1 natural-key input,
            0x2 sound while editing, 0x4 editing standard notation with the mouse. Read from the
            main settings' "editor.options" on first use (0 without settings). */
        int getEditFlags() const;

        /** Sets the editing-mode bits; with store, writes them to "editor.options" and saves. */
        void setEditFlags (int flags, bool store);

        /** The tablature view's display bits that commands consult: 0x2 collapsed tracks drawn
            folded, 0x4 standard notation shown, 0x8 tablature shown. The view keeps them here. */
        int getViewStyleFlags() const noexcept                          { return viewStyleFlags; }
        void setViewStyleFlags (int flags) noexcept                     { viewStyleFlags = flags; }

        /** The measure clipboard: what the last copy or cut took (empty before any). */
        const std::shared_ptr<MeasureTransferable>& getMeasureClipboard() const noexcept { return measureClipboard; }
        void setMeasureClipboard (std::shared_ptr<MeasureTransferable> content) { measureClipboard = std::move (content); }

        /** True while the document's song plays or counts in. */
        virtual bool isPlaying() const;

        //==============================================================================
        /** With compare, compares the caret's header, measure, beat and note with those last
            announced and sends an update of kind 2 with a bit for each that changed (1, 2, 4,
            8); with redraw, posts a redraw. Does nothing while another thread holds the
            document lock. */
        void notifyCaretChanged (bool compare, bool redraw);

        /** Compares the caret's four parts with those last announced as notifyCaretChanged
            does, stores them and answers the bits, without sending anything. */
        int takeCaretChanges();

        /** Posts a redraw of the caret, unless another thread holds the document lock. */
        void postRedrawIfFree();

        /** Has the update of kind 20 sent on the message thread, if the document still exists. */
        void postAsyncUpdate();

        /** Sends the update of kind 20 at once. */
        void sendUpdate20();

        /** Under the document lock resets the views' state and sends at once an update of
            kind 5 carrying the flags. */
        void updateViews (int flags);

        /** Marks the score layout for a new pass and sends at once an update of kind 3 for the
            measure number. */
        void postMeasureUpdate (int measureNumber);

        /** Drops what the views cache of the changed measures and clears the measure selection;
            with repaint, the views repaint them. */
        void flushDirtyMeasures (bool repaint);

        /** Builds the document's docked editors and its two processors through the installed
            editors host, replacing any it had, then passes the editing flag to every editor.
            Without a host the document has none. */
        void createEditors();

        /** createEditors, unless the editors are built. */
        void createEditorsIfMissing();

        /** While a page covers the score side: remembers the modeller instance's enable switch
            and turns it off, and takes the plug-in host's player off the audio device.
            restorePluginWindows sets the switch back when it differs and attaches the player
            again. */
        void hidePluginWindows();
        void restorePluginWindows();

        /** True once the editors are built (also when no host made any). */
        bool hasEditors() const noexcept                                { return editorsCreated; }

        /** The docked editors and processors (each null before createEditors or without a
            host), and the twelve editors in creation order. */
        const std::shared_ptr<TablatureEditor>& getTablatureEditor() const noexcept { return editors.tablature; }
        const std::shared_ptr<TracksEditor>& getTracksEditor() const noexcept       { return editors.tracks; }
        const std::shared_ptr<FretBoardEditor>& getFretBoardEditor() const noexcept { return editors.fretBoard; }
        const std::shared_ptr<PianoEditor>& getPianoEditor() const noexcept         { return editors.piano; }
        const std::shared_ptr<TransportEditor>& getTransportEditor() const noexcept { return editors.transport; }
        const std::shared_ptr<MatrixEditor>& getMatrixEditor() const noexcept       { return editors.matrix; }
        const std::shared_ptr<TimelineEditor>& getTimelineEditor() const noexcept   { return editors.timeline; }
        const std::shared_ptr<MixerEditor>& getMixerEditor() const noexcept         { return editors.mixer; }
        const std::shared_ptr<MeasureEditor>& getMeasureEditor() const noexcept     { return editors.measure; }
        const std::shared_ptr<BeatEditor>& getBeatEditor() const noexcept           { return editors.beat; }
        const std::shared_ptr<EffectEditor>& getEffectEditor() const noexcept       { return editors.effect; }
        const std::shared_ptr<SarnsetEditor>& getSarnsetEditor() const noexcept     { return editors.sarnset; }
        const std::shared_ptr<PlgHostProcessor>& getPlgHostProcessor() const noexcept { return editors.plgHostProcessor; }
        const std::shared_ptr<VornProcessor>& getVornProcessor() const noexcept     { return editors.vornProcessor; }
        const std::vector<std::shared_ptr<EditorBase>>& getEditors() const noexcept { return editors.list; }

        /** Under the document lock rebuilds the song's playback map, then sends at once an
            update of kind 4. */
        void rebuildPlaybackMap();

        /** Brings the player's channels in line with the song's tracks. */
        void syncTrackChannels();

        /** When the player is idle, has the beat played on the message thread. */
        void playBeatAsync (std::shared_ptr<Beat> beat);

        /** Whether the preference "Play sound while score editing" is on. */
        bool isAuditionEnabled() const;

        /** While playing, continues playback from the header and, with moveCaret, moves the caret
            there. */
        void seekToMeasure (const std::shared_ptr<MeasureHeader>& header, bool moveCaret);

        //==============================================================================
        /** Sends (at once) or posts an update event of the kind with the flags and no value. */
        void postUpdateEvent (int kind, bool atOnce, int flags = 0);

        /** Later on the message thread, while the document still exists: sends at once the
            deferred update (kind 20). The document must be held by a shared pointer. */
        void postDeferredUpdate();

        /** Sends at once an update of kind 3 with the value (a measure number). */
        void postTrackUpdate (int value);

        /** Posts a redraw event of the kind. */
        void postRedrawEvent (int kind);

        //==============================================================================
        /** The selected measures, in selection order. */
        const std::vector<std::shared_ptr<Measure>>& getSelection() const noexcept { return selection; }

        /** Adds the measures to the selection and posts a redraw. */
        void selectMeasures (const std::vector<std::shared_ptr<Measure>>& measures);

        /** Empties the selection; with repaint, posts a redraw when it was not empty. Answers
            whether there was a selection. */
        bool clearSelection (bool repaint);

        /** Selects every measure of every score track, track by track. */
        void selectAll();

    private:
        void initialise();
        void releaseEditors();
        void applyLoadFixUps (Song& loaded, bool isNativeFormat);
        bool isDownloadedCopy (const juce::File& file) const;

        std::shared_ptr<FileFormatManager> formatRegistry;
        std::shared_ptr<SongFactory> songFactory;
        std::shared_ptr<SongManager> songManager;
        std::shared_ptr<Song> song;
        std::unique_ptr<DocCommandsHost> commands;
        std::shared_ptr<Caret> caret;
        std::shared_ptr<MidiPlayer> midiPlayer;
        std::shared_ptr<Transport> transport;
        std::shared_ptr<AudioRecorder> recorder;
        std::unique_ptr<EditorCache> editorCache;
        std::unique_ptr<EditorManager> editorManager;
        DocEditorsHost::Editors editors;

        /** The playings of the play range, derived from the song's playback map and kept until
            the map or the range changes. */
        struct PlayRange;
        std::unique_ptr<PlayRange> playRange;
        juce::CriticalSection playRangeLock;

        /** The play range for the player's current loop, rebuilt when stale. */
        const PlayRange& updatePlayRange();
        juce::String filePath, displayName;
        bool native = false;
        bool downloaded = false;
        std::vector<std::shared_ptr<Measure>> selection;
        const void* lastCaretParts[4] = {};
        juce::CriticalSection documentLock, commandLock;
        bool changed = false;
        bool editingEnabled = true;
        bool editorsCreated = false;
        bool vornSwitchBeforeHiding = false;
        mutable int editFlags = -1;
        int viewStyleFlags = 0x4 | 0x8;
        std::shared_ptr<MeasureTransferable> measureClipboard;

        JUCE_DECLARE_WEAK_REFERENCEABLE (SongDoc)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongDoc)
    };
}
