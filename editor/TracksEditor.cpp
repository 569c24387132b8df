#include "editor/TracksEditor.h"

namespace pvl
{
    TracksEditor::TracksEditor (SongDoc& doc) : EditorBase (doc)
    {
    }

    TracksEditor::~TracksEditor() = default;
}
