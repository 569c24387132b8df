#include "editor/TimelineEditor.h"

namespace pvl
{
    TimelineEditor::TimelineEditor (SongDoc& doc) : PlaceholderEditor (doc, "TimelineEditor")
    {
    }

    TimelineEditor::~TimelineEditor() = default;
}
