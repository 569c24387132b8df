#include "commands/undo/UndoableChangeTempo.h"

#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "score/model/Tempo.h"

namespace pvl
{
    UndoableChangeTempo::UndoableChangeTempo (SongDoc& doc)
        : UndoableEdit (doc), temposBefore (takeTempos())
    {
    }

    UndoableChangeTempo::~UndoableChangeTempo() = default;

    void UndoableChangeTempo::storeNewState()
    {
        storeCaretAfter();
        temposAfter = takeTempos();
    }

    std::vector<int> UndoableChangeTempo::takeTempos() const
    {
        std::vector<int> tempos;

        if (auto* song = getSong())
            for (auto& header : song->getMeasureHeaders())
                tempos.push_back (header->getTempoValue());

        return tempos;
    }

    void UndoableChangeTempo::undoChange()      { restore (temposBefore); }
    void UndoableChangeTempo::redoChange()      { restore (temposAfter); }

    void UndoableChangeTempo::restore (const std::vector<int>& tempos)
    {
        auto* song = getSong();

        if (song != nullptr && ! tempos.empty() && (int) tempos.size() == song->countMeasureHeaders())
            for (size_t i = 0; i < tempos.size(); ++i)
                song->getMeasureHeaders()[i]->getTempo().setValue (tempos[i]);

        updateViews();
    }
}
