#pragma once

namespace pvl
{
    /** One drawing step of a stored glyph outline, in glyph units. */
    struct GlyphStep
    {
        enum Kind : unsigned char { move, line, quad, cubic, close, figure };

        Kind kind;
        float v[6];     ///< the points of the step: 1 (move, line), 2 (quad) or 3 (cubic)
    };

    /** A glyph outline as a fixed run of steps; the tables live in GlyphOutlines.cpp, written by
        tools/glyphs/make_glyph_outlines.py. */
    struct GlyphOutline
    {
        const GlyphStep* steps;
        int numSteps;
    };

    namespace GlyphOutlines
    {
        extern const GlyphOutline trebleClef, bassClef, tenorClef, tabClef;
        extern const GlyphOutline natural, sharp, flat, flag;
        extern const GlyphOutline wholeRest, quarterRest, eighthRest, sixteenthRest, thirtySecondRest, sixtyFourthRest;
        extern const GlyphOutline letterP, letterM, letterF, digitThree;
    }
}
