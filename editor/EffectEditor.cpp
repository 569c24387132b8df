#include "editor/EffectEditor.h"

namespace pvl
{
    EffectEditor::EffectEditor (SongDoc& doc) : PropertyEditor (doc, "EffectEditor")
    {
    }

    EffectEditor::~EffectEditor() = default;
}
