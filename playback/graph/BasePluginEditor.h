#pragma once

#include "playback/graph/PluginParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace pvl
{
    /** The base of the editor windows of internal plug-ins: it creates parameter controls,
        lets the subclass place them in layoutControls and paints the editor background. */
    class BasePluginEditor : public juce::AudioProcessorEditor
    {
    public:
        explicit BasePluginEditor (juce::AudioProcessor& processor);
        ~BasePluginEditor() override;

        /** Adds the parameter's control at its preferred size; null when it has none. */
        juce::Component* addParameterEditor (PluginParameter* parameter);

        /** Places the controls; answers the width and height they need. */
        virtual juce::Point<int> layoutControls()                       { return {}; }

        void resized() override                                         { layoutControls(); }
        void paint (juce::Graphics& g) override;

    protected:
        std::vector<juce::Component*> controls;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasePluginEditor)
    };
}
