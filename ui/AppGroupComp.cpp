#include "ui/AppGroupComp.h"

namespace cmn
{
    AppGroupComp::AppGroupComp (const juce::String& labelText, const juce::String& componentName)
        : juce::GroupComponent (componentName, labelText)
    {
        setTextLabelPosition (juce::Justification::left);
    }
}
