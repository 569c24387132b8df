#include "commands/undo/UndoableMarkers.h"

#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Marker.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"

namespace pvl
{
    UndoableMarkers::UndoableMarkers (SongDoc& doc, std::shared_ptr<Song> s)
        : document (doc), song (std::move (s))
    {
        if (song != nullptr)
            for (auto& header : song->getMeasureHeaders())
                if (const auto& marker = header->getMarker())
                    copies.push_back (marker->clone (document.getSongFactory()));
    }

    UndoableMarkers::~UndoableMarkers() = default;

    void UndoableMarkers::restore()
    {
        if (song == nullptr)
            return;

        auto& manager = *document.getSongManager();

        for (auto& header : song->getMeasureHeaders())
            if (header->hasMarker())
                manager.removeMarker (song.get(), header->getNumber());

        for (auto& copy : copies)
            manager.setMarker (song.get(), copy->getMeasure(), copy->getLetter(), copy->getText(), copy->getColour());
    }
}
