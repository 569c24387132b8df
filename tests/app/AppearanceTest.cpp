#include <gtest/gtest.h>

#include "app/Appearance.h"

namespace
{
    using pvl::Appearance;

    TEST (Appearance, FontsAreTheTypefaceAtTheirBaseHeightTimesTheScale)
    {
        const Appearance appearance;
        EXPECT_EQ (appearance.getTypefaceName(), "Verdana");

        const auto heading = appearance.getFont (10);
        EXPECT_EQ (heading.getTypefaceName(), "Verdana");
        EXPECT_FLOAT_EQ (heading.getHeight(), 24.0f);
        EXPECT_TRUE (heading.isBold());

        const auto small = appearance.getFont (9);
        EXPECT_FLOAT_EQ (small.getHeight(), 9.0f);
        EXPECT_FALSE (small.isBold());

        const float heights[] = { 12, 12, 18, 11, 12, 12, 11, 12, 9, 24, 16, 10 };
        const bool bold[] = { false, true, true, false, false, true, false, false, false, true, true, true };

        const Appearance scaled ("DejaVu Sans", 1.5f);

        for (int n = 1; n <= Appearance::numFonts; ++n)
        {
            EXPECT_FLOAT_EQ (scaled.getFont (n).getHeight(), heights[n - 1] * 1.5f) << n;
            EXPECT_EQ (scaled.getFont (n).isBold(), bold[n - 1]) << n;
        }

        EXPECT_EQ (scaled.getFont (0), juce::Font());
        EXPECT_EQ (scaled.getFont (13), juce::Font());
    }

    TEST (Appearance, ColoursFollowTheThemeUnlessFixed)
    {
        const Appearance::Theme light;
        Appearance::Theme dark;
        dark.darkTheme = true;
        dark.darkVariant = true;

        struct Case
        {
            int n;
            juce::uint32 lightColour, darkColour, fixedLight, fixedDark;
        };

        const Case cases[] = {
            { 1,  0xff000000, 0xffd6d6d6, 0xff000000, 0xff000000 },
            { 2,  0xfff6f6f6, 0xff1e1e1e, 0xffffffff, 0xffffffff },
            { 3,  0x1f0078d7, 0x400078d7, 0xffffffff, 0xffffffff },
            { 4,  0x17808080, 0x33808080, 0x17808080, 0x33808080 },
            { 5,  0xff0078d7, 0xff0078d7, 0xff0078d7, 0xff0078d7 },
            { 6,  0xffd6d6d6, 0xff606060, 0xffd6d6d6, 0xffd6d6d6 },
            { 7,  0xff404040, 0xffd6d6d6, 0xff404040, 0xff404040 },
            { 8,  0xff404040, 0xffd6d6d6, 0xff404040, 0xff404040 },
            { 9,  0xffe51400, 0xffe51400, 0xffe51400, 0xffe51400 },
            { 10, 0x0fe51400, 0x24e51400, 0x0fe51400, 0x24e51400 },
            { 11, 0xff2aa52a, 0xff2aa52a, 0xff2aa52a, 0xff2aa52a },
            { 12, 0xff2aa52a, 0xff2aa52a, 0xff2aa52a, 0xff2aa52a },
        };

        for (const auto& c : cases)
        {
            EXPECT_EQ (Appearance::getColour (c.n, light, false).getARGB(), c.lightColour) << c.n;
            EXPECT_EQ (Appearance::getColour (c.n, dark, false).getARGB(), c.darkColour) << c.n;
            EXPECT_EQ (Appearance::getColour (c.n, light, true).getARGB(), c.fixedLight) << c.n;
            EXPECT_EQ (Appearance::getColour (c.n, dark, true).getARGB(), c.fixedDark) << c.n;
        }

        EXPECT_TRUE (Appearance::getColour (0, light, false).isTransparent());
        EXPECT_TRUE (Appearance::getColour (13, dark, false).isTransparent());
    }

    TEST (Appearance, TheDarkVariantAndTheDarkThemeAreAskedSeparately)
    {
        // A dark theme whose score is drawn light: the grid follows the theme, the rest the variant.
        Appearance::Theme theme;
        theme.darkTheme = true;
        theme.darkVariant = false;
        theme.accentColour = juce::Colour (0xff112233);
        theme.redColour = juce::Colour (0xff445566);

        EXPECT_EQ (Appearance::getColour (2, theme, false).getARGB(), 0xfff6f6f6u);
        EXPECT_EQ (Appearance::getColour (4, theme, false).getAlpha(), 51);
        EXPECT_EQ (Appearance::getColour (3, theme, false).getARGB(), 0x1f112233u);
        EXPECT_EQ (Appearance::getColour (9, theme, true).getARGB(), 0xff445566u);
    }

    TEST (Appearance, AlphaFromAFraction)
    {
        EXPECT_EQ (Appearance::alphaFromFraction (-0.5f), 0);
        EXPECT_EQ (Appearance::alphaFromFraction (0.0f), 0);
        EXPECT_EQ (Appearance::alphaFromFraction (0.12f), 31);
        EXPECT_EQ (Appearance::alphaFromFraction (0.25f), 64);
        EXPECT_EQ (Appearance::alphaFromFraction (1.0f), 255);
        EXPECT_EQ (Appearance::alphaFromFraction (3.0f), 255);
    }
}
