#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace pvl
{
    class SongDoc;
    class Song;
    class SongFactory;
    class SongManager;
    class Caret;
    class Measure;
    class Beat;
    class Note;
    class ActionContextBase;
    class MeasureManager;
    class UndoableMacro;
    struct SongSegment;

    /** A command: one user action on a song, with a numeric id, behaviour and availability
        flags, a category, texts for menus and tooltips and a default key.

        A command is created once per command manager and lives as long as it. The arguments of
        one run travel in a context (ActionContextBase): the manager passes it to execute and
        keeps it in its undo history, so that undo and a second execute (the redo) get the same
        context. The shared operations below are the common steps of the concrete commands.

        Message thread, inside the command manager's lock.
    */
    class ActionBase
    {
    public:
        /** The bits of the flags word. */
        enum Flags : juce::uint32
        {
            entersCommandLock   = 0x1,     // the document's command lock is entered before the run
            leavesCommandLock   = 0x2,     // ... and left after it
            announcesCaret      = 0x4,     // after a run the caret's changes are announced
            keyMappable         = 0x8,     // offered in the key-mapping editor
            refusedWhilePlaying = 0x10,
            needsEditing        = 0x20,    // refused while editing is switched off
            undoable            = 0x40,    // a successful run is recorded in the undo history
            keepsCaret          = 0x80,    // the caret is snapshot before the run and restored by undo

            availableInApplication = 0x1000,
            availableInEditor      = 0x2000,
            availableIn3DView      = 0x4000,
            availableInViewer      = 0x8000,
            availableElsewhere     = 0x10000,
            availabilityMask       = 0x1f000
        };

        /** A command of the document (null in the application's own manager). */
        ActionBase (SongDoc* document, const juce::String& name, const juce::String& description,
                    int id, juce::uint32 flags, const juce::KeyPress& defaultKey = {});
        virtual ~ActionBase();

        //==============================================================================
        /** The short text of menus, buttons and the key editor. */
        virtual juce::String getName() const;

        /** The longer text of tooltips and the key editor. */
        virtual juce::String getDescription() const;

        /** The command's own test whether it may run now. */
        virtual bool isEnabled() const;

        /** The command's ticked state. */
        virtual bool isChecked() const;

        /** Whether the document should repaint the measures marked changed after a run, undo or
            redo of this command, whatever the outcome. */
        virtual bool needsViewRefresh() const;

        /** Runs the command with the context; true means it ran and may be recorded. */
        virtual bool execute (const std::shared_ptr<ActionContextBase>& context) = 0;

        /** Takes back what execute did with the context. */
        virtual void undo (const std::shared_ptr<ActionContextBase>& context);

        //==============================================================================
        /** The manager's way to execute: under the command's lock, snapshots the caret for
            commands that keep it, then executes. */
        bool run (const std::shared_ptr<ActionContextBase>& context);

        /** The manager's way to undo: under the command's lock, undoes, then restores the caret
            for commands that keep it. */
        void revert (const std::shared_ptr<ActionContextBase>& context);

        //==============================================================================
        int getId() const noexcept                                  { return id; }
        juce::uint32 getFlags() const noexcept                      { return flags; }
        bool hasFlag (juce::uint32 flag) const noexcept             { return (flags & flag) != 0; }
        const juce::String& getCategory() const noexcept            { return category; }
        const juce::KeyPress& getDefaultKey() const noexcept        { return defaultKey; }
        SongDoc* getDocument() const noexcept                       { return document; }

        /** Set once, when the command joins a category. */
        void setCategory (const juce::String& categoryName)         { category = categoryName; }

        /** Held while the command executes or undoes. */
        juce::CriticalSection& getLock() noexcept                   { return lock; }

        //==============================================================================
        /** True when the caret's track is locked; the user is then told so, asynchronously. */
        bool isTrackLocked() const;

        /** Moves the caret to the tick on its track and string and announces it; false when the
            caret has no track. */
        bool moveCaretToPosition (juce::int64 tick);

        /** Moves the caret to the start of the measure (nothing for an empty one). */
        void moveCaretToMeasure (const std::shared_ptr<Measure>& measure);

        /** Moves the caret, or while playing the playback, to the measure with the number;
            false when no measure has it. */
        bool goToMeasure (int measureNumber);

        /** Has the beat played, when the preferences ask for it and the song is not playing. */
        void auditionBeat (const std::shared_ptr<Beat>& beat);

        /** Gives a new note the strongest accent of the notes already in the beat's voice 0. */
        static void inheritAccent (const Beat* beat, int voiceIndex, Note& newNote);

        /** Marks the score layout for a new pass and sends at once an update for the measure. */
        void postMeasureUpdate (int measureNumber);

        /** Rebuilds the song's playback map under the document lock and says so at once. */
        void refreshSong();

        /** Resets the document's views with the flags. */
        void updateViews (int flags);

        /** Brings the player's channels in line with the song's tracks. */
        void syncTrackChannels();

        /** Marks the document changed. */
        void markModified();

        /** Has the Vorn play-along track's row repaint itself. */
        void postVornTrackRepaint();

        /** Removes the selected measures from every track (a selection of the whole song keeps
            its first measure, cleared); answers the undo record, or empty when nothing changed. */
        std::shared_ptr<UndoableMacro> removeSegmentMeasures (const SongSegment& selection);

        /** Takes every beat out of the selected measures; answers the undo record, or empty when
            they were all empty. */
        std::shared_ptr<UndoableMacro> clearSegmentMeasures (const SongSegment& selection);

        //==============================================================================
        /** The document's song, song manager, song factory and caret; empty without a document. */
        std::shared_ptr<Song> getSong() const;
        std::shared_ptr<SongManager> getSongManager() const;
        SongFactory* getSongFactory() const;
        MeasureManager* getMeasureManager() const;
        std::shared_ptr<Caret> getCaret() const;

    private:
        SongDoc* const document;
        const int id;
        const juce::uint32 flags;
        juce::String category;
        const juce::String name;
        const juce::String description;
        const juce::KeyPress defaultKey;
        juce::CriticalSection lock;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionBase)
    };
}
