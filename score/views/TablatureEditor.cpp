#include "score/views/TablatureEditor.h"

namespace pvl
{
    TablatureEditor::TablatureEditor (SongDoc& doc) : EditorBase (doc)
    {
    }

    TablatureEditor::~TablatureEditor() = default;

    void TablatureEditor::setEditingEnabled (bool)
    {
    }

    void TablatureEditor::applyViewSettings (const juce::String& prefix)
    {
        settingsPrefix = prefix;
    }
}
