#include "editor/BeatEditor.h"

namespace pvl
{
    BeatEditor::BeatEditor (SongDoc& doc) : PropertyEditor (doc, "BeatEditor")
    {
    }

    BeatEditor::~BeatEditor() = default;
}
