#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pvl
{
    /** The typeface and size factor from which the score's text fonts are made, and the rules that
        pick the score's drawing colours for the theme in force.

        Made once at start-up and handed out by the app-global object; nothing changes the
        typeface or the scale afterwards, and nothing of it is stored in the settings.
    */
    class Appearance
    {
    public:
        /** The typeface and scale the application starts with. */
        static constexpr const char* defaultTypefaceName = "Verdana";
        static constexpr float defaultScale = 1.0f;

        /** The standard fonts and colour rules are numbered from 1 to these. */
        static constexpr int numFonts = 12;
        static constexpr int numColours = 12;

        /** What the colour rules read of the look-and-feel in force: its accent and red colours,
            its dark-theme query and its dark-variant flag. */
        struct Theme
        {
            juce::Colour accentColour { 0xff0078d7 };
            juce::Colour redColour { 0xffe51400 };
            bool darkTheme = false;
            bool darkVariant = false;
        };

        /** The default typeface at scale 1. */
        Appearance();

        /** A typeface at a scale. */
        Appearance (const juce::String& typefaceName, float scale);

        virtual ~Appearance() = default;

        /** The typeface of every standard font. */
        const juce::String& getTypefaceName() const noexcept     { return typefaceName; }

        /** The factor applied to every font's base height. */
        float getScale() const noexcept                          { return scale; }

        /** Standard font n (1 to 12); a default font for any other number. */
        juce::Font getFont (int n) const;

        /** Colour rule n (1 to 12) for a theme; transparent for any other number. The fixed
            colours are those of printing, which ignore the theme. */
        static juce::Colour getColour (int n, const Theme& theme, bool fixedColours);

        /** The alpha of a fraction: 0 at or below 0, 255 at or above 1, else the rounded product with 255. */
        static juce::uint8 alphaFromFraction (float fraction) noexcept;

    private:
        juce::String typefaceName;
        float scale;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Appearance)
    };
}
