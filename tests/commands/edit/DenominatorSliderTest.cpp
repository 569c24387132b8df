#include "commands/edit/DenominatorSlider.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    // Keys step to the allowed neighbour, a drag takes the allowed value below the pointer.
    TEST (DenominatorSlider, SnapsToNoteValues)
    {
        struct Case { double current, attempted; bool dragging; double expected; };
        const Case cases[] {
            { 8, 9, false, 16 },  { 8, 7, false, 4 },   { 8, 8, false, 8 },
            { 32, 33, false, 32 }, { 1, 0, false, 1 },  { 1, 2, false, 2 },
            { 8, 12, true, 8 },   { 8, 31, true, 16 },  { 8, 32, true, 32 },  { 8, 0.5, true, 1 },
        };

        for (auto& c : cases)
        {
            DenominatorSlider slider;
            slider.setValue (c.current, juce::dontSendNotification);
            EXPECT_EQ (slider.snapValue (c.attempted, c.dragging ? juce::Slider::absoluteDrag : juce::Slider::notDragging), c.expected)
                << c.current << " -> " << c.attempted;
        }
    }
}
