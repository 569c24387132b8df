#include "editor/MixerEditor.h"

namespace pvl
{
    MixerEditor::MixerEditor (SongDoc& doc) : PlaceholderEditor (doc, "MixerEditor")
    {
    }

    MixerEditor::~MixerEditor() = default;
}
