#pragma once

#include "commands/dialogs/ExclusiveButtonGroup.h"

#include <initializer_list>

namespace pvl
{
    /** Exclusive text buttons, each with an id, a text and a tooltip. */
    class TextButtonGroup : public ExclusiveButtonGroup
    {
    public:
        struct Item
        {
            int id = 0;
            juce::String text;
            juce::String tooltip;
        };

        explicit TextButtonGroup (std::initializer_list<Item> items);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButtonGroup)
    };
}
