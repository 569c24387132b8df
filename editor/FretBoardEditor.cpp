#include "editor/FretBoardEditor.h"

namespace pvl
{
    FretBoardEditor::FretBoardEditor (SongDoc& doc) : PlaceholderEditor (doc, "FretBoardEditor")
    {
    }

    FretBoardEditor::~FretBoardEditor() = default;
}
