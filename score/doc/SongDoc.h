#pragma once

#include <juce_events/juce_events.h>
#include <memory>
#include <vector>

namespace pvl
{
    class Song;
    class SongFactory;
    class SongManager;
    class ActionManager;
    class EventManager;
    class Caret;
    class Measure;
    class MeasureHeader;
    class Beat;

    /** The open song: the one object that every command, view and panel of a song holds. It
        owns the song and what works on it for this document: the command manager with its undo
        history and event bus, the caret and the measure selection, and the changed and editing
        flags.

        Two re-entrant locks guard it. The document lock guards the model and the views' state:
        installing a song, resetting the views and rebuilding the playback map take it. The
        command lock is entered and left by the command manager around the commands that change
        the model; threads other than the message thread test both without waiting and skip
        their work while either is taken.

        Message thread, except where an operation says otherwise.
    */
    class SongDoc : public juce::ChangeBroadcaster,
                    public std::enable_shared_from_this<SongDoc>
    {
    public:
        /** A document around the song, sharing the factory and the song manager with the
            document factory that made it. An empty song is replaced by a new one. */
        SongDoc (std::shared_ptr<SongFactory> factory, std::shared_ptr<SongManager> songManager,
                 std::shared_ptr<Song> song);
        ~SongDoc() override;

        //==============================================================================
        /** True when the document differs from its file. */
        virtual bool isChanged() const noexcept                         { return changed; }

        /** Stores the changed flag; a change of it is broadcast to the document's listeners. */
        virtual void setChanged (bool shouldBeChanged);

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

        /** The song manager that edits the song (may be empty until the editing core exists). */
        const std::shared_ptr<SongManager>& getSongManager() const noexcept { return songManager; }

        //==============================================================================
        /** The document's command manager, created and initialised on first use. */
        ActionManager& getActionManager();

        /** The document's event bus: its command manager's bus. */
        EventManager& getEventManager();

        /** The document's caret, created on first use. */
        const std::shared_ptr<Caret>& getCaret();

        //==============================================================================
        /** Whether editing is switched on (true when the document is made). */
        bool isEditingEnabled() const noexcept                          { return editingEnabled; }
        void setEditingEnabled (bool shouldBeEnabled);

        /** True while the document's song plays or counts in. */
        virtual bool isPlaying() const;

        //==============================================================================
        /** With compare, compares the caret's header, measure, beat and note with those last
            announced and sends an update of kind 2 with a bit for each that changed (1, 2, 4,
            8); with redraw, posts a redraw. Does nothing while another thread holds the
            document lock. */
        void notifyCaretChanged (bool compare, bool redraw);

        /** Under the document lock resets the views' state and sends at once an update of
            kind 5 carrying the flags. */
        void updateViews (int flags);

        /** Marks the score layout for a new pass and sends at once an update of kind 3 for the
            measure number. */
        void postMeasureUpdate (int measureNumber);

        /** Drops what the views cache of the changed measures and clears the measure selection;
            with repaint, the views repaint them. */
        void flushDirtyMeasures (bool repaint);

        /** Builds the document's editors on first use; a second call finds them built. */
        void createEditors();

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

    private:
        std::shared_ptr<SongFactory> songFactory;
        std::shared_ptr<SongManager> songManager;
        std::shared_ptr<Song> song;
        std::shared_ptr<ActionManager> actionManager;
        std::shared_ptr<Caret> caret;
        std::vector<std::shared_ptr<Measure>> selection;
        const void* lastCaretParts[4] = {};
        juce::CriticalSection documentLock, commandLock;
        bool changed = false;
        bool editingEnabled = true;
        bool editorsCreated = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (SongDoc)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongDoc)
    };
}
