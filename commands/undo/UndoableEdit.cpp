#include "commands/undo/UndoableEdit.h"

#include "commands/undo/CannotRedoException.h"
#include "commands/undo/CannotUndoException.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    UndoableEdit::UndoableEdit (SongDoc& doc)
        : caretBefore (std::make_shared<UndoableCaretHelper> (doc)), document (doc)
    {
    }

    UndoableEdit::~UndoableEdit() = default;

    bool UndoableEdit::canRedo() const      { return state == undone; }
    bool UndoableEdit::canUndo() const      { return state == done; }

    void UndoableEdit::undo()
    {
        if (! canUndo())
            throw CannotUndoException();

        undoChange();
        restoreCaret (caretBefore);
        state = undone;
    }

    void UndoableEdit::redo()
    {
        if (! canRedo())
            throw CannotRedoException();

        redoChange();
        restoreCaret (caretAfter);
        state = done;
    }

    void UndoableEdit::storeCaretAfter()
    {
        caretAfter = std::make_shared<UndoableCaretHelper> (document);
    }

    void UndoableEdit::restoreCaret (const std::shared_ptr<UndoableCaretHelper>& snapshot)
    {
        if (snapshot != nullptr)
            snapshot->restore();
    }

    //==============================================================================
    void UndoableEdit::postMeasureUpdate (int measureNumber)
    {
        document.postMeasureUpdate (measureNumber);
    }

    std::shared_ptr<ScoreTrack> UndoableEdit::cloneScoreTrack (const std::shared_ptr<Track>& track) const
    {
        if (track == nullptr)
            return {};

        auto& factory = getSongFactory();
        auto copy = std::dynamic_pointer_cast<ScoreTrack> (track->clone (factory));

        if (copy == nullptr)
            return {};

        copy->setSong (getSong());
        track->copyTo (factory, *copy, true);
        copy->setNumber (track->getNumber());
        return copy;
    }

    std::shared_ptr<ScoreTrack> UndoableEdit::findScoreTrack (int trackNumber) const
    {
        if (auto* song = getSong())
            for (auto& track : song->getScoreTracks())
                if (track->getNumber() == trackNumber)
                    if (auto scoreTrack = std::dynamic_pointer_cast<ScoreTrack> (track))
                        return scoreTrack;

        return {};
    }

    int UndoableEdit::indexOfScoreTrack (const Track* track) const
    {
        if (auto* song = getSong())
        {
            auto& tracks = song->getScoreTracks();

            for (size_t i = 0; i < tracks.size(); ++i)
                if (tracks[i].get() == track)
                    return (int) i;
        }

        return -1;
    }

    Song* UndoableEdit::getSong() const                 { return document.getSong().get(); }
    SongFactory& UndoableEdit::getSongFactory() const   { return document.getSongFactory(); }
    SongManager& UndoableEdit::getSongManager() const   { return *document.getSongManager(); }
    Caret& UndoableEdit::getCaret() const               { return *document.getCaret(); }
    void UndoableEdit::updateViews()                    { document.updateViews (0); }
}
