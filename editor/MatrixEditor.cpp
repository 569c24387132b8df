#include "editor/MatrixEditor.h"

namespace pvl
{
    MatrixEditor::MatrixEditor (SongDoc& doc) : PlaceholderEditor (doc, "MatrixEditor")
    {
    }

    MatrixEditor::~MatrixEditor() = default;
}
