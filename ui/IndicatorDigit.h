#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace cmn
{
    /** A small vector font of seven-segment characters for numeric read-outs: five designed sizes of
        the same seven segments, an optional slant, the choice of the size that best fits an area,
        and the drawing of one character ('0'-'9', '-', a few letters, '.' and ':').
    */
    class IndicatorDigit
    {
    public:
        /** One segment: a polygon (a line in the smallest size) in design units. */
        struct Segment
        {
            std::vector<juce::Point<float>> basePoints;
            std::vector<juce::Point<float>> scaledPoints;
            juce::Rectangle<float> bounds;

            /** The bounding box of the base points, made on first use; sides below 1 become 1. */
            juce::Rectangle<float> getBounds();
        };

        /** One designed size. */
        struct Glyph
        {
            std::vector<Segment> segments;      ///< upper-left, top, upper-right, lower-right, bottom, lower-left, middle
            float dotWidth = 0.0f, dotHeight = 0.0f;
            juce::Rectangle<float> bounds;
            float currentScale = 0.0f;
        };

        enum SegmentIndex { upperLeft, top, upperRight, lowerRight, bottom, lowerLeft, middle };

        static constexpr int numStyles = 5;

        IndicatorDigit() = default;
        virtual ~IndicatorDigit() = default;

        /** Adds the five designed sizes and applies the slant (degrees). */
        void createGlyphs (float slantDegrees);

        /** Slants every size but the line-drawn smallest (y downwards: a positive angle moves the
            bottom to the right), clamped to ±75 degrees, and moves each size back to x = 0. */
        void setSlant (float angleDegrees);

        /** Chooses the size and scale for the area and returns the scaled glyph's box centred in it;
            in separator mode the width is the dot's. */
        juce::Rectangle<float> fitToArea (juce::Rectangle<float> area, bool separatorMode);

        /** Draws a character at the area's top-left corner; returns the width it takes. */
        float drawChar (juce::Graphics&, juce::Colour, juce::juce_wchar character, juce::Rectangle<float> area, float opacity);

        /** The segments a character lights, as a bit per SegmentIndex; 0 for characters not in the table. */
        static int getSegmentMask (juce::juce_wchar character);

        int getStyle() const noexcept                       { return style; }
        float getSlant() const noexcept                     { return slant; }
        const Glyph& getGlyph (int index) const             { return glyphs[(size_t) index]; }
        int getNumGlyphs() const noexcept                   { return (int) glyphs.size(); }

    protected:
        float slant = 0.0f;
        std::vector<Glyph> glyphs;
        int style = 0;

    private:
        void fillSegments (juce::Graphics&, const Glyph&, int mask, juce::Point<float> origin) const;

        /** The characters of a size as a font of the height given, so that drawing a read-out
            every frame goes through JUCE's glyph cache instead of filling polygons each time. */
        const juce::Font* getFont (int styleIndex, float height);

        std::vector<std::unique_ptr<juce::Font>> fonts;
    };

    //==============================================================================
    /** A whole read-out: a mask of digit places ('-'), separators ('.', ':') and blanks ('_'),
        measured to fit an area and drawn from a row of digit values.
    */
    class IndicatorMaskedDigits : public IndicatorDigit
    {
    public:
        /** spacing: the gap as a fraction of the digit width. */
        IndicatorMaskedDigits (const juce::String& mask, float spacing, float slantDegrees);

        /** The size the read-out needs within the bounds, at (0, 0); it fixes the metrics used by drawDigits. */
        juce::Rectangle<int> measure (juce::Rectangle<int> bounds);

        /** Draws the read-out left to right into the area; a value outside 0..9 leaves its place
            blank. Missing opacities count as 1. */
        void drawDigits (juce::Graphics&, juce::Rectangle<int> area, juce::Colour,
                         const std::vector<int>& values, const std::vector<float>& opacities);

        const juce::String& getMask() const noexcept        { return mask; }
        void setMask (const juce::String& m)                { mask = m; }
        float getDigitWidth() const noexcept                { return digitWidth; }
        float getDigitHeight() const noexcept               { return digitHeight; }
        float getSeparatorWidth() const noexcept            { return separatorWidth; }
        float getGap() const noexcept                       { return gap; }

        /** The counts of the last measure: places, digit places and separators. */
        struct Counts { int places = 0, digits = 0, separators = 0; float units = 0.0f; };
        Counts countMask() const;

    private:
        juce::String mask;
        float digitWidth = 0.0f, digitHeight = 0.0f, separatorWidth = 0.0f, gap = 0.0f;
        float spacing;
    };
}
