#include "editor/EffectEditorPanel.h"
#include "editor/PlaceholderEditor.h"

namespace pvl
{
    EffectEditorPanel::EffectEditorPanel (SongDoc& doc) : document (doc)
    {
        setName ("EffectEditorPanel");
    }

    EffectEditorPanel::~EffectEditorPanel() = default;

    void EffectEditorPanel::paint (juce::Graphics& g)
    {
        PlaceholderEditor::paintName (g, *this);
    }
}
