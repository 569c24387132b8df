#include "editor/PropertyEditor.h"
#include "editor/PlaceholderEditor.h"

namespace pvl
{
    PropertyEditor::PropertyEditor (SongDoc& doc, const juce::String& name) : EditorBase (doc)
    {
        setName (name);
    }

    PropertyEditor::~PropertyEditor() = default;

    void PropertyEditor::addPanel (std::unique_ptr<Panel> panel)
    {
        if (panel == nullptr)
            return;

        panel->setEditingState (editingEnabled);
        addAndMakeVisible (panel.get());
        panels.push_back (std::move (panel));
        resized();
    }

    PropertyEditor::Panel* PropertyEditor::getPanel (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, panels.size()) ? panels[(size_t) index].get() : nullptr;
    }

    void PropertyEditor::setEditingEnabled (bool enabled)
    {
        editingEnabled = enabled;

        for (auto& panel : panels)
            panel->setEditingState (enabled);
    }

    void PropertyEditor::paint (juce::Graphics& g)
    {
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));

        if (panels.empty())
        {
            PlaceholderEditor::paintName (g, *this);
        }
    }

    void PropertyEditor::resized()
    {
        auto area = getLocalBounds();

        for (auto& panel : panels)
            panel->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), panel->getPreferredHeight())));
    }
}
