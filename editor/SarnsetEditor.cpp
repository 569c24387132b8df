#include "editor/SarnsetEditor.h"

namespace pvl
{
    SarnsetEditor::SarnsetEditor (SongDoc& doc) : PlaceholderEditor (doc, "SarnsetEditor")
    {
    }

    SarnsetEditor::~SarnsetEditor() = default;
}
