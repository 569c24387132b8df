#include "commands/edit/ChangeTempoAction.h"

#include "commands/undo/UndoableChangeTempo.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Tempo.h"

namespace pvl
{
    ChangeTempoAction::ChangeTempoAction (SongDoc* doc)
        : EditActionBase (doc, "Tempo...", "Tempo", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeTempoAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeTempoAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr || c->applyOption == 0)
            return false;

        if (redoRecorded (*context))
            return true;

        const auto song = getSong();
        const auto caret = getCaret();

        if (song == nullptr)
            return false;

        const int tempo = juce::jlimit (32, 320, c->tempo);
        int number = c->measureNumber;

        if (number < 1)
        {
            if (caret == nullptr || caret->getMeasure() == nullptr)
                return false;

            number = caret->getMeasure()->getHeader()->getNumber();
        }

        if (number < 1 || number > song->countMeasureHeaders())
            return false;

        auto& manager = *getSongManager();
        auto record = std::make_shared<UndoableChangeTempo> (*getDocument());
        const auto& headers = song->getMeasureHeaders();

        switch (c->applyOption)
        {
            case 1:
            {
                const auto segment = getTargetSegment();
                const auto [first, last] = segment->getNumberRange();

                if (first < 1)
                    return false;

                manager.setTempoRange (song.get(), first, last - first + 1, tempo);
                break;
            }

            case 2:
                manager.setTempoAll (song.get(), tempo);
                break;

            case 3:
                for (auto& header : headers)
                    if (header->getNumber() >= number)
                        manager.setTempo (*header, tempo);
                break;

            case 4:
            {
                // The run of headers that shared the tempo of the first one.
                int previous = -1;

                for (auto& header : headers)
                {
                    if (header->getNumber() < number)
                        continue;

                    const int old = header->getTempoValue();

                    if (previous >= 0 && old != previous)
                        break;

                    previous = old;
                    manager.setTempo (*header, tempo);
                }

                break;
            }

            case 5:
                manager.setTempo (*headers[(size_t) number - 1], tempo);
                break;

            default:
                return false;
        }

        updateViews (0);
        record->storeNewState();
        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}
