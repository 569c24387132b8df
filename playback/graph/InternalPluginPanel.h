#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace pvl
{
    /** A panel that stacks the controls of every parameter of an internal plug-in, top to
        bottom without gaps, for the program's own windows. Its owner sizes it. */
    class InternalPluginPanel : public juce::Component
    {
    public:
        explicit InternalPluginPanel (juce::AudioProcessor& plugin);
        ~InternalPluginPanel() override;

        int getNumControls() const noexcept                             { return controls.size(); }
        juce::Component* getControl (int index) const noexcept          { return controls[index]; }

        void resized() override;

    private:
        juce::AudioProcessor& plugin;
        juce::OwnedArray<juce::Component> controls;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalPluginPanel)
    };
}
