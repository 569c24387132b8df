#include "editor/EffectEditorPanel.h"

namespace pvl
{
    EffectEditorPanel::EffectEditorPanel (SongDoc& doc) : document (doc)
    {
        setName ("EffectEditorPanel");
    }

    EffectEditorPanel::~EffectEditorPanel() = default;

    void EffectEditorPanel::paint (juce::Graphics& g)
    {
        g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (0.5f));
        g.drawText (getName(), getLocalBounds(), juce::Justification::centred, true);
    }
}
