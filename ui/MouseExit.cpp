#include "ui/MouseExit.h"

namespace cmn
{
    void sendMouseExit (juce::Component* component)
    {
        if (component == nullptr)
            return;

        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent e (source, {}, juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                  juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                  juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                  component, component, now, {}, now, 0, false);
        component->mouseExit (e);
    }
}
