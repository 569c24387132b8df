#pragma once

#include "commands/undo/UndoableCaretHelper.h"

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongDoc;
    class Song;
    class SongFactory;
    class SongManager;
    class Caret;
    class Track;
    class ScoreTrack;

    /** One undo record: what a command changed in a song document, so that the document can be
        taken back (undo) and forward again (redo) any number of times.

        A command builds the record before it changes the model, so that the constructor can copy
        what the change will destroy, together with a snapshot of the caret; after the change it
        stores the after-state (storeCaretAfter, or the record's own store operation). Records
        find tracks, measures and headers again by number in the song as it is then, never by
        kept pointer, and copy their kept copies again before putting them back.

        Undo and redo run the same steps: check the state (throwing CannotUndoException or
        CannotRedoException in the wrong one, changing nothing), put the kept state back and tell
        the views (undoChange, redoChange), restore the caret, and switch the state.

        Message thread, inside the locks the command manager and the command hold.
    */
    class UndoableEdit
    {
    public:
        /** The two states of a record. */
        enum State
        {
            done = 1,       // the change is in the document and may be undone
            undone = 2      // the change was taken back and may be redone
        };

        /** A record of a change of the document, in state done, with a snapshot of the caret
            as it stands now. */
        explicit UndoableEdit (SongDoc& document);
        virtual ~UndoableEdit();

        /** Puts the after-state back; throws CannotRedoException unless the record is undone. */
        virtual void redo();

        /** Puts the before-state back; throws CannotUndoException unless the record is done. */
        virtual void undo();

        virtual bool canRedo() const;
        virtual bool canUndo() const;

        /** Takes the caret snapshot of the after-state. */
        void storeCaretAfter();

        int getState() const noexcept                                               { return state; }
        SongDoc& getDocument() const noexcept                                       { return document; }
        const std::shared_ptr<UndoableCaretHelper>& getCaretBefore() const noexcept { return caretBefore; }
        const std::shared_ptr<UndoableCaretHelper>& getCaretAfter() const noexcept  { return caretAfter; }

    protected:
        /** Puts the kept before-state back into the document and tells the views. */
        virtual void undoChange() = 0;

        /** Puts the kept after-state back into the document and tells the views. */
        virtual void redoChange() = 0;

        /** Moves the document's caret back to the snapshot (nothing without one). */
        static void restoreCaret (const std::shared_ptr<UndoableCaretHelper>& snapshot);

        void setState (int newState) noexcept                                       { state = newState; }

        //==============================================================================
        /** Tells the views that one measure header changed in place. */
        void postMeasureUpdate (int measureNumber);

        /** A copy of a score track for keeping: made through the factory, bound to the song,
            with the track's whole content and number; empty when the track is no score track. */
        std::shared_ptr<ScoreTrack> cloneScoreTrack (const std::shared_ptr<Track>& track) const;

        /** The score track of the document's song with the number, or empty. */
        std::shared_ptr<ScoreTrack> findScoreTrack (int trackNumber) const;

        /** The position of the track among the song's score tracks, or -1. */
        int indexOfScoreTrack (const Track* track) const;

        Song* getSong() const;
        SongFactory& getSongFactory() const;
        SongManager& getSongManager() const;
        Caret& getCaret() const;

        /** Resets the document's views (no flags). */
        void updateViews();

    private:
        int state = done;
        std::shared_ptr<UndoableCaretHelper> caretBefore, caretAfter;
        SongDoc& document;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableEdit)
    };
}
