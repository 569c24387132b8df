#include "editor/PianoEditor.h"

namespace pvl
{
    PianoEditor::PianoEditor (SongDoc& doc) : PlaceholderEditor (doc, "PianoEditor")
    {
    }

    PianoEditor::~PianoEditor() = default;
}
