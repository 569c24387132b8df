#include "editor/MeasureEditor.h"

namespace pvl
{
    MeasureEditor::MeasureEditor (SongDoc& doc) : PropertyEditor (doc, "MeasureEditor")
    {
    }

    MeasureEditor::~MeasureEditor() = default;
}
