#include "playback/graph/BasePluginEditor.h"

#include "playback/graph/PluginParamEditor.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    BasePluginEditor::BasePluginEditor (juce::AudioProcessor& p)
        : juce::AudioProcessorEditor (p)
    {
    }

    BasePluginEditor::~BasePluginEditor()
    {
        processor.editorBeingDeleted (this);

        for (auto* c : controls)
            delete c;

        controls.clear();
    }

    juce::Component* BasePluginEditor::addParameterEditor (PluginParameter* parameter)
    {
        if (parameter == nullptr)
            return nullptr;

        auto* control = parameter->createEditor();

        if (control == nullptr)
            return nullptr;

        int w = 0, h = 0;
        control->getPreferredSize (w, h);
        control->setSize (w, h);
        addAndMakeVisible (control);
        controls.push_back (control);
        return control;
    }

    void BasePluginEditor::paint (juce::Graphics& g)
    {
        g.fillAll (cmn::getAppLookAndFeel().editorPanelColour);
    }
}
