#include "app/Appearance.h"

namespace pvl
{
    namespace
    {
        struct FontSpec
        {
            float baseHeight;
            bool bold;
        };

        constexpr FontSpec standardFonts[Appearance::numFonts] = {
            { 12.0f, false }, { 12.0f, true },  { 18.0f, true },  { 11.0f, false },
            { 12.0f, false }, { 12.0f, true },  { 11.0f, false }, { 12.0f, false },
            { 9.0f,  false }, { 24.0f, true },  { 16.0f, true },  { 10.0f, true }
        };

        constexpr juce::uint32 gridGrey = 0x808080;
        constexpr juce::uint8 gridAlphaDark = 51, gridAlphaLight = 23;
        constexpr float accentFractionDark = 0.25f, accentFractionLight = 0.12f;
        constexpr float redFractionDark = 0.14f, redFractionLight = 0.06f;

        juce::Colour pick (bool fixedColours, bool dark, juce::uint32 fixed, juce::uint32 darkColour, juce::uint32 lightColour)
        {
            return juce::Colour (fixedColours ? fixed : (dark ? darkColour : lightColour));
        }
    }

    Appearance::Appearance() : Appearance (defaultTypefaceName, defaultScale) {}

    Appearance::Appearance (const juce::String& name, float s) : typefaceName (name), scale (s) {}

    juce::Font Appearance::getFont (int n) const
    {
        if (n < 1 || n > numFonts)
            return {};

        const auto& fontStyle = standardFonts[n - 1];
        return juce::Font (typefaceName, fontStyle.baseHeight * scale, fontStyle.bold ? juce::Font::bold : juce::Font::plain);
    }

    juce::uint8 Appearance::alphaFromFraction (float fraction) noexcept
    {
        if (fraction <= 0.0f)
            return 0;

        if (fraction >= 1.0f)
            return 255;

        return (juce::uint8) juce::roundToInt (fraction * 255.0f);
    }

    juce::Colour Appearance::getColour (int n, const Theme& theme, bool fixedColours)
    {
        const bool dark = theme.darkVariant;

        switch (n)
        {
            case 1:  return pick (fixedColours, dark, 0xff000000, 0xffd6d6d6, 0xff000000);
            case 2:  return pick (fixedColours, dark, 0xffffffff, 0xff1e1e1e, 0xfff6f6f6);
            case 3:
                if (fixedColours)
                    return juce::Colour (0xffffffff);

                return theme.accentColour.withAlpha (alphaFromFraction (dark ? accentFractionDark : accentFractionLight));

            // The grid colour follows the theme itself, printing or not.
            case 4:  return juce::Colour (gridGrey).withAlpha (theme.darkTheme ? gridAlphaDark : gridAlphaLight);
            case 5:  return juce::Colour (0xff0078d7);
            case 6:  return pick (fixedColours, dark, 0xffd6d6d6, 0xff606060, 0xffd6d6d6);
            case 7:
            case 8:  return pick (fixedColours, dark, 0xff404040, 0xffd6d6d6, 0xff404040);
            case 9:  return theme.redColour;
            case 10: return theme.redColour.withAlpha (alphaFromFraction (dark ? redFractionDark : redFractionLight));
            case 11:
            case 12: return juce::Colour (0xff2aa52a);
            default: return {};
        }
    }
}
