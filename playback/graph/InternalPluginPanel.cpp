#include "playback/graph/InternalPluginPanel.h"

#include "playback/graph/PluginParamEditor.h"

namespace pvl
{
    InternalPluginPanel::InternalPluginPanel (juce::AudioProcessor& p)
        : plugin (p)
    {
        for (auto* parameter : plugin.getParameters())
        {
            auto* pluginParameter = dynamic_cast<PluginParameter*> (parameter);

            if (pluginParameter == nullptr)
                continue;

            if (auto* control = pluginParameter->createEditor())
            {
                int w = 0, h = 0;
                control->getPreferredSize (w, h);
                control->setSize (w, h);
                addAndMakeVisible (control);
                controls.add (control);
            }
        }
    }

    InternalPluginPanel::~InternalPluginPanel()
    {
        controls.clear();
    }

    void InternalPluginPanel::resized()
    {
        int y = 0;

        for (auto* control : controls)
        {
            control->setTopLeftPosition (0, y);
            y += control->getHeight();
        }
    }
}
