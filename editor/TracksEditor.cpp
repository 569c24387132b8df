#include "editor/TracksEditor.h"

namespace pvl
{
    TracksEditor::TracksEditor (SongDoc& doc) : PlaceholderEditor (doc, "TracksEditor")
    {
    }

    TracksEditor::~TracksEditor() = default;
}
