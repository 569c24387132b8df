#include "commands/edit/DenominatorSlider.h"

#include <algorithm>
#include <iterator>

namespace pvl
{
    DenominatorSlider::DenominatorSlider()
    {
        setRange (1.0, 32.0, 1.0);
    }

    DenominatorSlider::~DenominatorSlider() = default;

    double DenominatorSlider::snapValue (double attemptedValue, DragMode dragMode)
    {
        const auto* first = std::begin (allowed);
        const auto* last = std::end (allowed);

        if (dragMode != notDragging)
        {
            // The largest allowed value that is not above the pointer.
            const auto* above = std::upper_bound (first, last, attemptedValue);
            return above == first ? *first : *std::prev (above);
        }

        const double current = getValue();

        if (attemptedValue == current)
            return attemptedValue;

        const auto* at = std::lower_bound (first, last, current);

        if (at == last)
            return *std::prev (last);

        if (attemptedValue < current)
            return at == first ? *first : *std::prev (at);

        // From a value between two allowed ones, the next is the one above it.
        if (*at > current)
            return *at;

        return std::next (at) == last ? *at : *std::next (at);
    }

    bool DenominatorSlider::keyPressed (const juce::KeyPress& key)
    {
        if (key.getModifiers().isAnyModifierKeyDown() || ! isEnabled())
            return juce::Slider::keyPressed (key);

        double step = 0.0;

        if (key == juce::KeyPress::rightKey || key == juce::KeyPress::upKey)
            step = 1.0;
        else if (key == juce::KeyPress::leftKey || key == juce::KeyPress::downKey)
            step = -1.0;
        else
            return juce::Slider::keyPressed (key);

        setValue (snapValue (getValue() + step, notDragging), juce::sendNotificationSync);
        return true;
    }
}
