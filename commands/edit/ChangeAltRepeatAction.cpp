#include "commands/edit/ChangeAltRepeatAction.h"

#include "commands/undo/UndoableChangeAltRepeat.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"

namespace pvl
{
    ChangeAltRepeatAction::ChangeAltRepeatAction (SongDoc* doc)
        : EditActionBase (doc, "Alternate endings...", "Alternate endings", actionId, actionFlags, juce::KeyPress())
    {
        setRefreshesSong (true);
    }

    bool ChangeAltRepeatAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeAltRepeatAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->getAlternateEndings() != 0;
    }

    bool ChangeAltRepeatAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (c == nullptr || song == nullptr || c->mask < 0)
            return false;

        const auto segment = getTargetSegment();
        const auto& headers = segment->headers;

        if (headers.empty() || segment->trackSegments.empty())
            return false;

        if (std::all_of (headers.begin(), headers.end(), [c] (auto& h) { return h->getAlternateEndings() == c->mask; }))
            return false;

        auto record = std::make_shared<UndoableChangeAltRepeat> (*getDocument(), headers);
        auto& manager = *getSongManager();

        for (size_t i = 0; i < headers.size(); ++i)
        {
            auto& header = *headers[i];

            // A new ending other than the first closes the section before it with a repeat.
            if (i == 0 && (c->mask & 1) == 0)
                if (auto previous = manager.findMeasureHeader (song.get(), header.getNumber() - 1))
                    if (previous->getCloseRepeat() == 0 && previous->getAlternateEndings() != c->mask)
                        previous->setCloseRepeat (1);

            header.setAlternateEndings (c->mask);

            if (header.getCloseRepeat() >= 1)
                break;
        }

        updateViews (0);
        record->storeNewState();
        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}
