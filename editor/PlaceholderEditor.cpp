#include "editor/PlaceholderEditor.h"

#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    PlaceholderEditor::PlaceholderEditor (SongDoc& doc, const juce::String& name) : EditorBase (doc)
    {
        setName (name);
    }

    PlaceholderEditor::~PlaceholderEditor() = default;

    void PlaceholderEditor::paint (juce::Graphics& g)
    {
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
        paintName (g, *this);
    }

    void PlaceholderEditor::paintName (juce::Graphics& g, const juce::Component& c)
    {
        g.setColour (cmn::getAppLookAndFeel().textColour.withMultipliedAlpha (0.5f));
        g.drawText (c.getName(), c.getLocalBounds(), juce::Justification::centred, true);
    }

    void PlaceholderEditor::setEditingEnabled (bool)
    {
    }
}
