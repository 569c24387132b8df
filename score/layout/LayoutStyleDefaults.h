#pragma once

#include "score/model/LayoutStyles.h"

namespace pvl
{
    /** The tablature view's style set: the values every score view and the test host fill a
        layout's styles with. */
    struct LayoutStyleDefaults
    {
        /** What the style set depends on: the look-and-feel, the colour-coding setting and the
            score typeface with its base size. */
        struct Options
        {
            bool dark = false;
            bool darkClass = false;
            juce::Colour accent { 0xFF0078D7 };
            juce::Colour highlight { 0xFF3399FF };
            bool colourCodedTabs = false;
            juce::String typefaceName { "DejaVu Sans" };
            float baseSize = 1.0f;
        };

        /** The spacing values 1 to 23 in layout units. */
        static constexpr int values[LayoutStyles::numValues] = { 20, 30, 20, 10, 8, 10, 20, 20, 8, 5, 6, 4,
                                                                 20, 12, 10, 40, 18, 14, 15, 12, 15, 12, 5 };

        /** Writes both switches, the values, the colour coding, the fonts and the colours. */
        static void fill (LayoutStyles& styles, const Options& options);
    };
}
