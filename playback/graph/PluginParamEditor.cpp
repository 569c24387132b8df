#include "playback/graph/PluginParamEditor.h"

#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    PluginParamEditor::PluginParamEditor (PluginParameter& p)
        : parameter (p), font (cmn::getAppLookAndFeel().font),
          labelHeight ((int) std::nearbyint (font.getHeight() * 1.2f)),
          comboHeight ((int) std::nearbyint ((float) cmn::getAppLookAndFeel().lineHeight * 1.7f))
    {
        parameter.addChangeListener (this);
    }

    PluginParamEditor::~PluginParamEditor()
    {
        parameter.removeChangeListener (this);
    }

    void PluginParamEditor::getPreferredSize (int& width, int& height)
    {
        width = knobSize;
        height = knobSize + labelHeight;
    }

    void PluginParamEditor::setUpNameLabel (juce::Label& label, juce::Justification justification, int width)
    {
        label.setText (parameter.getName (64), juce::dontSendNotification);
        label.setInterceptsMouseClicks (false, false);
        label.setJustificationType (justification);
        label.setSize (width, labelHeight);
        addAndMakeVisible (label);
    }

    void PluginParamEditor::stackChildren()
    {
        int y = 0;

        for (auto* child : getChildren())
        {
            child->setTopLeftPosition (0, y);
            y += juce::jmin (child->getHeight(), juce::jmax (0, getHeight() - y));
        }
    }
}
