#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>

namespace pvl
{
    /** The style set of a score layout: what to show, the spacings, the fonts.

        Every layout embeds one and fills it from its host before it lays a score out; all
        values are empty after construction. It lives here because the score track sizes its
        rows from it; only its fonts make it a graphics type.
    */
    class LayoutStyles
    {
    public:
        /** The number of fonts of a style set. */
        static constexpr int numFonts = 12;

        /** The number of further 64-bit values. */
        static constexpr int numWideValues = 6;

        LayoutStyles() = default;
        virtual ~LayoutStyles() = default;

        //==============================================================================
        /** Whether the tablature staff is shown. */
        bool showTablature = false;

        /** Whether the notation staff is shown. */
        bool showNotation = false;

        /** The scale factor of every size below. */
        float scale = 0.0f;

        /** The distance between two tablature strings. */
        int stringSpacing = 0;

        /** The distance between two lines of the notation staff. */
        int staffLineSpacing = 0;

        /** Layout-specific flags. */
        juce::uint8 flags = 0;

        /** The fonts of the layout, in the layout's own order. */
        std::array<juce::Font, numFonts> fonts;

        /** Further values the layout keeps with its style. */
        std::array<juce::int64, numWideValues> wideValues {};

    private:
        JUCE_LEAK_DETECTOR (LayoutStyles)
    };
}
