#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** The application's label: a juce::Label in the UI font of the desktop's default
        look-and-feel that leaves mouse clicks to the components under it.
    */
    class AppLabel : public juce::Label
    {
    public:
        /** A label with the component name and the text given. */
        AppLabel (const juce::String& componentName, const juce::String& labelText);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppLabel)
    };
}
