#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>
#include <memory>

namespace pvl
{
    class LayoutBase;
    class LayoutStyles;
    class GraphicImage;

    /** The scaled fonts, the colours and the prerendered images of one layout.
        Valid from the layout's first setScale and rebuilt by every later one. */
    class LayoutResources
    {
    public:
        static constexpr int numColours = 13;

        explicit LayoutResources (LayoutBase& owner);

        /** Colours to opaque black, every image released. */
        void clear();
        /** Copies the style fonts with their heights scaled by the layout's font scale (at least 1). */
        void updateFonts (const LayoutStyles& styles);
        /** Copies the style colours: 0-9 the first ten, 10 opaque red, 11 and 12 the last two. */
        void updateColours (const LayoutStyles& styles);
        /** Renders the note-head and legend images at the layout's scale. */
        void rebuildImages();
        /** A transparent ARGB image from the host's factory (null without a host). */
        std::shared_ptr<GraphicImage> createImage (int width, int height);

        const juce::Font& getFont (int index) const noexcept;
        /** A colour of the table; black for indexes outside it. */
        juce::Colour getColour (int index) const noexcept;

        /** Oval heads: hollow, hollow highlighted, filled, filled highlighted; diamonds likewise. */
        std::array<std::shared_ptr<GraphicImage>, 4> ovalHeads, diamondHeads;
        std::shared_ptr<GraphicImage> quarterNote, swungEighths, straightEighths, swungSixteenths, straightSixteenths;
        int noteHeadWidth = 0;

    private:
        LayoutBase& layout;
        std::array<juce::Font, 12> fonts;
        std::array<juce::uint32, numColours> colours {};

        JUCE_DECLARE_NON_COPYABLE (LayoutResources)
    };
}
