#include "ui/StandardLookAndFeel.h"

namespace cmn
{
    StandardLookAndFeel::StandardLookAndFeel()
    {
        buttonOverColour = juce::Colour (0xffd7e2f3);
        buttonDownColour = juce::Colour (0xffaabfdf);

        registerColourTable();
    }
}
