#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A bar slider drawn as a volume wedge; range, interval and suffix belong to the owner. */
    class LinearVolumeSlider : public juce::Slider
    {
    public:
        LinearVolumeSlider();

        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinearVolumeSlider)
    };
}
