#pragma once

#include "score/views/painter/GraphicsPainter.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace pvl::test::painter
{
    /** One outline-only glyph or self-contained symbol of the painter, with the box its outline
        spans when drawn at the origin with unit 10 (x0, y0, x1, y1 in pixels). */
    struct GlyphCase
    {
        const char* name;
        std::function<void (GraphicsPainter&, float x, float y, float s)> draw;
        bool selfContained;
        float x0, y0, x1, y1;
        float unitFactor, unitOffset;   ///< the unit callers give the glyph at a staff spacing

        float unitAt (float spacing) const      { return spacing * unitFactor + unitOffset; }
    };

    /** Every glyph with a fixed extent. */
    const std::vector<GlyphCase>& glyphCases();

    /** The outline a glyph adds, read back from a painter that records its path: self-contained
        glyphs are caught at their last endPath. */
    juce::Path outlineOf (const GlyphCase& glyph, float x, float y, float s);

    /** A picture of every glyph in rows at a staff spacing, ink on paper. */
    juce::Image glyphSheet (float spacing, juce::Colour ink, juce::Colour paper);

    /** Compares the picture with tests/score/views/painter/golden/NAME.png, channel by channel
        with a small tolerance; PVL_UPDATE_GOLDENS=1 in the environment writes it instead. */
    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name);
}
