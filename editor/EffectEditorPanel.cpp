#include "editor/EffectEditorPanel.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    EffectEditorPanel::EffectEditorPanel (SongDoc& doc) : document (doc)
    {
        setName ("EffectEditorPanel");
    }

    EffectEditorPanel::~EffectEditorPanel() = default;

    void EffectEditorPanel::paint (juce::Graphics& g)
    {
        g.setColour (cmn::getAppLookAndFeel().textColour.withMultipliedAlpha (0.5f));
        g.drawText (getName(), getLocalBounds(), juce::Justification::centred, true);
    }
}
