#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>

namespace pvl
{
    /** The style set of a score layout: two switches, the spacing values, the colour-coded
        tablature byte, the fonts and the colours.

        Every layout embeds one and has its host fill it (LayoutController::fillLayoutStyles)
        before it lays a score out; all values are empty after construction. It lives here
        because the score track sizes its rows from it; only its fonts make it a graphics type.
        The layout also notes here what it currently shows and at which scale, so that the
        score track's row heights follow the layout.
    */
    class LayoutStyles
    {
    public:
        /** The number of fonts, colours, spacing values and further wide values of a style set. */
        static constexpr int numFonts = 12;
        static constexpr int numColours = 12;
        static constexpr int numValues = 23;
        static constexpr int numWideValues = 6;

        /** Indexes of the spacing values the score track reads. */
        static constexpr int tabLineSpacingIndex = 3;
        static constexpr int staffLineSpacingIndex = 4;

        LayoutStyles() = default;
        virtual ~LayoutStyles() = default;

        //==============================================================================
        /** First switch: measures are cached as images. */
        bool switchA = false;
        /** Second switch: prerendered note-head images are used. */
        bool switchB = false;
        /** The spacing values in layout units, in their fixed order. */
        std::array<int, numValues> values {};
        /** Non-zero: each tablature string is drawn in its own colour. */
        juce::uint8 colourCodedTabs = 0;
        /** The fonts of the layout, in the layout's own order. */
        std::array<juce::Font, numFonts> fonts;
        /** The ARGB colours of the layout, in the layout's own order. */
        std::array<juce::uint32, numColours> colours {};
        /** Further values the host keeps with its style. */
        std::array<juce::int64, numWideValues> wideValues {};

        //==============================================================================
        /** What the layout shows and its scale, noted by the layout for the track rows. */
        bool showTablature = false;
        bool showNotation = false;
        float scale = 0.0f;

        /** The distance between two tablature lines, in layout units. */
        int getTabLineSpacing() const noexcept          { return values[tabLineSpacingIndex]; }
        /** The distance between two notation staff lines, in layout units. */
        int getStaffLineSpacing() const noexcept        { return values[staffLineSpacingIndex]; }

    private:
        JUCE_LEAK_DETECTOR (LayoutStyles)
    };
}
