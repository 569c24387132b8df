#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** A titled frame around a group of controls; the title sits at the left. */
    class AppGroupComp : public juce::GroupComponent
    {
    public:
        AppGroupComp (const juce::String& labelText, const juce::String& componentName);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppGroupComp)
    };
}
