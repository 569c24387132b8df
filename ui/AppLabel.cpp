#include "ui/AppLabel.h"

#include "ui/BaseLookAndFeel.h"

namespace cmn
{
    AppLabel::AppLabel (const juce::String& componentName, const juce::String& labelText)
        : juce::Label (componentName, labelText)
    {
        setFont (getAppLookAndFeel().font);
        setInterceptsMouseClicks (false, false);
    }
}
