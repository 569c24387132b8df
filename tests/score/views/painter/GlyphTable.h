#pragma once

#include "score/views/painter/GraphicsPainter.h"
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
    };

    /** Every glyph with a fixed extent. */
    const std::vector<GlyphCase>& glyphCases();

    /** The outline a glyph adds, read back from a painter that records its path: self-contained
        glyphs are caught at their last endPath. */
    juce::Path outlineOf (const GlyphCase& glyph, float x, float y, float s);

    /** A picture of every glyph in rows at the unit, ink on paper. */
    juce::Image glyphSheet (float s, juce::Colour ink, juce::Colour paper);
}
