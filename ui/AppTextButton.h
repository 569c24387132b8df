#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The application's text button. */
    class AppTextButton : public juce::TextButton
    {
    public:
        AppTextButton (const juce::String& buttonName, const juce::String& tooltip)
            : juce::TextButton (buttonName, tooltip) {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppTextButton)
    };
}
