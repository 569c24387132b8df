#include "editor/TransportEditor.h"

namespace pvl
{
    TransportEditor::TransportEditor (SongDoc& doc) : PlaceholderEditor (doc, "TransportEditor")
    {
    }

    TransportEditor::~TransportEditor() = default;
}
