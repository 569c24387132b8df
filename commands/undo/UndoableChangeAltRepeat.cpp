#include "commands/undo/UndoableChangeAltRepeat.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    namespace
    {
        UndoableChangeAltRepeat::Entry entryOf (const MeasureHeader& header)
        {
            return { header.getNumber(), header.isOpenRepeat(), header.getCloseRepeat(), header.getAlternateEndings() };
        }
    }

    UndoableChangeAltRepeat::UndoableChangeAltRepeat (SongDoc& doc, const std::vector<std::shared_ptr<MeasureHeader>>& headers)
        : UndoableEdit (doc)
    {
        if (headers.empty() || headers.front() == nullptr)
            return;

        if (auto previous = getSongManager().findMeasureHeader (getSong(), headers.front()->getNumber() - 1))
            before.push_back (entryOf (*previous));

        for (auto& header : headers)
            if (header != nullptr)
                before.push_back (entryOf (*header));
    }

    UndoableChangeAltRepeat::~UndoableChangeAltRepeat() = default;

    void UndoableChangeAltRepeat::storeNewState()
    {
        storeCaretAfter();
        after.clear();

        for (auto& entry : before)
            if (auto header = getSongManager().findMeasureHeader (getSong(), entry.number))
                after.push_back (entryOf (*header));
    }

    void UndoableChangeAltRepeat::undoChange()  { restore (before); }
    void UndoableChangeAltRepeat::redoChange()  { restore (after); }

    void UndoableChangeAltRepeat::restore (const std::vector<Entry>& entries)
    {
        for (auto& entry : entries)
        {
            if (auto header = getSongManager().findMeasureHeader (getSong(), entry.number))
            {
                if (header->isOpenRepeat() != entry.openRepeat)
                    header->setOpenRepeat (entry.openRepeat);

                header->setCloseRepeat (entry.closeRepeat);
                header->setAlternateEndings (entry.alternateEndings);
            }
        }

        updateViews();
    }
}
