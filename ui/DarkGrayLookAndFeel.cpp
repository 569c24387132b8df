#include "ui/DarkGrayLookAndFeel.h"

namespace cmn
{
    DarkGrayLookAndFeel::DarkGrayLookAndFeel()
    {
        editorBackgroundColour = juce::Colour (0xff181818);
        darkAccentColour       = juce::Colour (0xff202020);
        textColour             = juce::Colour (0xffd2d5d9);
        outlineColour          = juce::Colour (0xff484848);
        toolbarColour          = juce::Colour (0xff202020);
        windowBackgroundColour = juce::Colour (0xff171717);
        darkScore              = true;
        editorPanelColour      = juce::Colour (0xff302d2b);
        buttonColour           = juce::Colour (0xff2e2e31);
        buttonOutlineColour    = juce::Colour (0xffbebebe);
        buttonOverColour       = juce::Colour (0xff464646);
        buttonDownColour       = juce::Colour (0xff606060);
        shadowColour           = juce::Colour (0xff000000);

        registerColourTable();
    }
}
