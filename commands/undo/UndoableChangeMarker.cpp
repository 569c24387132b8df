#include "commands/undo/UndoableChangeMarker.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Marker.h"
#include "score/model/MeasureHeader.h"

namespace pvl
{
    UndoableChangeMarker::UndoableChangeMarker (SongDoc& doc, int number)
        : UndoableEdit (doc), measureNumber (number)
    {
        markerBefore = takeMarker();
    }

    UndoableChangeMarker::~UndoableChangeMarker() = default;

    void UndoableChangeMarker::storeNewState()
    {
        storeCaretAfter();
        markerAfter = takeMarker();
    }

    std::shared_ptr<Marker> UndoableChangeMarker::takeMarker() const
    {
        if (measureNumber <= 0)
            return {};

        auto header = getSongManager().findMeasureHeader (getSong(), measureNumber);

        if (header == nullptr || header->getMarker() == nullptr || header->getMarker()->getText().isEmpty())
            return {};

        return header->getMarker()->clone (getSongFactory());
    }

    void UndoableChangeMarker::undoChange()     { restore (markerBefore); }
    void UndoableChangeMarker::redoChange()     { restore (markerAfter); }

    void UndoableChangeMarker::restore (const std::shared_ptr<Marker>& marker)
    {
        auto& manager = getSongManager();

        if (marker == nullptr)
            manager.removeMarker (getSong(), measureNumber);
        else
            manager.setMarker (getSong(), marker->getMeasure(), marker->getLetter(), marker->getText(), marker->getColour());

        updateViews();
    }
}
