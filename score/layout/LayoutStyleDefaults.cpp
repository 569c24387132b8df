#include "score/layout/LayoutStyleDefaults.h"
#include <cmath>

namespace pvl
{
    namespace
    {
        juce::uint8 alphaByte (double fraction)
        {
            return (juce::uint8) juce::jlimit (0, 255, (int) std::lrint (fraction * 255.0));
        }
    }

    void LayoutStyleDefaults::fill (LayoutStyles& styles, const Options& o)
    {
        styles.switchA = styles.switchB = false;

        for (int i = 0; i < LayoutStyles::numValues; ++i)
            styles.values[(size_t) i] = values[i];

        styles.colourCodedTabs = o.colourCodedTabs ? 1 : 0;

        struct FontSpec { bool bold; float height; };
        static constexpr FontSpec fonts[LayoutStyles::numFonts] = { { false, 12 }, { true, 12 }, { true, 18 }, { false, 11 },
                                                                    { false, 12 }, { true, 12 }, { false, 11 }, { false, 12 },
                                                                    { false, 9 },  { true, 24 }, { true, 16 }, { true, 10 } };

        for (int i = 0; i < LayoutStyles::numFonts; ++i)
        {
            const auto height = juce::jlimit (0.1f, 10000.0f, fonts[i].height * o.baseSize);
            styles.fonts[(size_t) i] = juce::Font (o.typefaceName, height, fonts[i].bold ? juce::Font::bold : juce::Font::plain);
        }

        const auto d = o.dark;
        auto& c = styles.colours;
        c[0] = d ? 0xFFD6D6D6 : 0xFF000000;
        c[1] = d ? 0xFF1E1E1E : 0xFFF6F6F6;
        c[2] = o.accent.withAlpha (alphaByte (d ? 0.25 : 0.12)).getARGB();
        c[3] = juce::Colour (0xFF808080).withAlpha (alphaByte (o.darkClass ? 0.2 : 0.09)).getARGB();
        c[4] = 0xFF0078D7;
        c[5] = d ? 0xFF606060 : 0xFFD6D6D6;
        c[6] = c[7] = d ? 0xFFD6D6D6 : 0xFF404040;
        c[8] = o.highlight.getARGB();
        c[9] = o.highlight.withAlpha (alphaByte (d ? 0.14 : 0.06)).getARGB();
        c[10] = c[11] = 0xFF2AA52A;
    }
}
