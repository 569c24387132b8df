#pragma once

#include "score/views/painter/Painter.h"
#include "score/views/painter/GraphicResourceFactoryImpl.h"

namespace pvl
{
    class EffectPointsBase;
    struct GlyphOutline;

    /** The painter over JUCE graphics, and the notation glyphs.

        Made in one of three ways:
        - over a caller's juce::Graphics (borrowed): component paint routines, printed pages;
        - over a juce::Image: the painter owns a new context drawing into the image's shared pixels
          (GraphicImage::createPainter);
        - without arguments: a measuring painter over a private 10 x 10 image, with drawing disabled
          for good measure, that answers font and text-width questions.
        Every constructor sets the target's opacity to 1 and reads the target's current font; the
        colours start as opaque black (current) and opaque white (fill), the line width as 1 and
        the path mode as stroke.

        The glyph routines draw every point at (x + a s, y + b s) from the glyph's own constants,
        y growing downwards, with only the path operations of Painter, so they honour a disabled
        painter like everything else. Outlines are filled with the non-zero rule; holes are
        sub-paths wound the other way. Two kinds:
        - outline-only (clefs, accidentals, note heads, flags, rests): they only add sub-paths; the
          caller sets the colours, calls beginPath (pathFill, or pathStroke for hollow heads), the
          routine and endPath;
        - self-contained (dynamic marks, crescent, drum heads, arrows, pick signs, tempo note,
          triplet-feel legend): they begin and end their own paths and paint at once in the fill
          colour (filled parts) or the current colour and line width (stroked parts).
    */
    class GraphicsPainter : public Painter,
                            public GraphicResourceFactoryImpl
    {
    public:
        /** A measuring painter: draws nothing, measures text. */
        GraphicsPainter();

        /** A painter drawing into the image's pixels through a context of its own. */
        explicit GraphicsPainter (const juce::Image& image);

        /** A painter drawing on the caller's context, which must outlive it. */
        explicit GraphicsPainter (juce::Graphics& g);

        ~GraphicsPainter() override;

        //==============================================================================
        std::shared_ptr<GraphicImage> createImage (int width, int height, juce::Colour colour,
                                                   bool transparent) override;
        void release() override;
        bool isReleased() const override                        { return graphics == nullptr; }

        void setDrawingDisabled (bool disabled) override        { drawingDisabled = disabled; }
        bool isDrawingDisabled() const noexcept                 { return drawingDisabled; }
        juce::Graphics* getGraphics() override                  { return graphics; }
        void fillAll (juce::Colour colour) override;
        void setScale (float sx, float sy) override;

        void beginPath (int mode) override;
        void closeSubPath() override;
        void endPath() override;
        void closeFigure (bool) override                        {}

        void fillRect (float x, float y, float w, float h, juce::Colour colour) override;
        void fillRect (float x, float y, float w, float h) override;
        void drawFrame (float x, float y, float w, float h, float thickness, juce::Colour colour) override;
        void fillEllipse (float x, float y, float w, float h) override;
        void fillRectList (const juce::RectangleList<float>& rectangles) override;
        void drawLine (float x1, float y1, float x2, float y2) override;
        void drawText (const juce::String& text, float x, float y, bool transparent) override;
        void drawText (const juce::String& text, float x, float y) override;
        void drawImage (const std::shared_ptr<GraphicImage>& image, float x, float y, bool fillAlpha) override;
        void drawImage (const std::shared_ptr<GraphicImage>& image, int x, int y) override;
        void drawImage (const std::shared_ptr<GraphicImage>& image, int sx, int sy, int sw, int sh,
                        int dx, int dy, int dw, int dh) override;

        void quadraticTo (float cx, float cy, float x, float y) override;
        void cubicTo (float c1x, float c1y, float c2x, float c2y, float x, float y) override;
        void lineTo (float x, float y) override;
        void moveTo (float x, float y) override;
        void addArc (float x, float y, float w, float h, float startDegrees, float sweepDegrees) override;
        void addEllipse (float x, float y, float w, float h) override;
        void addRectangle (float x, float y, float w, float h) override;

        void setFont (const juce::Font& newFont) override;
        void setColour (juce::Colour newColour) override;
        void setFillColour (juce::Colour newColour) override;
        void setLineWidth (float width) override                { lineWidth = width; }
        float getLineWidth() const override                     { return lineWidth; }
        void setStrokeStyle (int) override                      {}
        const juce::Font& getFont() const override              { return font; }
        float getFontHeightInPoints() const override;
        float getFontHeight() const override                    { return fontHeight; }
        float getFontAscent() const override                    { return fontAscent; }
        float getFontDescent() const override                   { return fontDescent; }
        float getStringWidth (const juce::String& text) const override;
        void drawHorizontalLine (float y, float x1, float x2) override;
        void drawVerticalLine (float x, float y1, float y2) override;

        //==============================================================================
        /** The current colour and fill colour, and the path under construction. */
        juce::Colour getColour() const noexcept                 { return colour; }
        juce::Colour getFillColour() const noexcept             { return fillColour; }
        int getPathMode() const noexcept                        { return pathMode; }
        const juce::Path& getCurrentPath() const noexcept       { return path; }

        //==============================================================================
        // Clefs (outline-only). Origin: the clef box's left edge on the staff's top line; s: the
        // staff spacing, so the lines lie at y, y + s, ... y + 4s.

        void drawTrebleClef (int x, int y, float s);
        void drawBassClef (int x, int y, float s);
        void drawTenorClef (int x, int y, float s);
        /** The tenor clef moved down by one spacing. */
        void drawAltoClef (int x, int y, float s);
        void drawPercussionClef (int x, int y, float s);
        /** T, A and B stacked in a column 0.7272 size wide and 3.00866 size tall from (x, y). */
        void drawTabClef (float x, float y, float size);

        /** The clef of a clef code 1 to 4 (0 and unknown codes draw nothing; 5 the percussion clef). */
        void drawClef (int clefCode, int x, int y, float s);

        //==============================================================================
        // Dynamic marks (self-contained, filled): the origin is the top-left of the mark's box.

        void drawDynamicPianoPianissimo (float x, float y, float s);    ///< ppp, 22.85 x 10.033
        void drawDynamicPianissimo (float x, float y, float s);         ///< pp, 15.9 x 10.033
        void drawDynamicPiano (float x, float y, float s);              ///< p, 8.95 x 10.033
        void drawDynamicMezzoPiano (float x, float y, float s);         ///< mp, 17.415 x 10.033
        void drawDynamicMezzoForte (float x, float y, float s);         ///< mf, 19.085 x 13.496
        void drawDynamicForte (float x, float y, float s);              ///< f, 11.62 x 13.496
        void drawDynamicFortissimo (float x, float y, float s);         ///< ff, 18.24 x 13.496
        void drawDynamicForteFortissimo (float x, float y, float s);    ///< fff, 24.86 x 13.496

        /** The mark of a velocity step 15, 31, ... 127; other velocities draw nothing. */
        void drawDynamicForVelocity (int velocity, float x, float y, float s);

        //==============================================================================
        /** The curve of a bend or tremolo bar inside the area, drawn straight onto the target in its
            current colour with u as the unit: the line through the points, an arrowhead at each
            rise and fall of a bend, and each changed value as a label in quarters. Draws nothing
            while drawing is disabled; the target's font is left as it was. */
        void drawEffectCurve (const std::shared_ptr<EffectPointsBase>& effect, const juce::Rectangle<float>& area, float u);

        /** A filled crescent from a to b bowing h upwards (downwards when h is negative). */
        void fillCrescent (const juce::Point<float>& a, const juce::Point<float>& b, float h);

        //==============================================================================
        // Accidentals, heads, flags, rests (outline-only unless said otherwise).

        /** Accidentals: x the sign's left edge, y the line or space of the altered note. */
        void drawNatural (float x, float y, float s);
        void drawSharp (float x, float y, float s);
        void drawFlat (float x, float y, float s);

        /** Heads in a 1.33 s x s box whose top-left is (x, y). */
        void drawNoteHead (float x, float y, float s);
        void drawDiamondNoteHead (float x, float y, float s);
        /** A bold X, 1.25 s x 1.1 s. */
        void drawSolidCrossNoteHead (float x, float y, float s);
        /** An X in an h x h square at the left or right of a w-wide box, optionally circled. */
        void drawCrossNoteHead (float x, float y, float w, float h, bool leftAligned, bool circled);
        /** A triangle over the box widened by 1 px on each side. */
        void drawTriangleNoteHead (float x, float y, float w, float h, bool apexUp);
        /** Self-contained: the head of the key's drum-head kind (see getPercussionNoteHead) in a
            1.25 size x size box. */
        void drawPercussionNoteHead (bool filled, int key, float x, float y, float size, bool leftAligned);
        /** The widened diamond of the drum heads. */
        void drawPercussionDiamondHead (float x, float y, float w, float h);

        /** One flag whose root lies on x: dir +1 curls up from a stem end below y, -1 is its mirror
            about y. The flag is 2.271875 s long. */
        void drawFlag (float x, float y, int dir, float s);

        /** Rests; the origin is the top-left of the rest's box. */
        void drawWholeRest (float x, float y, float s);
        void drawHalfRest (float x, float y, float s);
        void drawQuarterRest (float x, float y, float s);
        void drawEighthRest (float x, float y, float s);
        void drawSixteenthRest (float x, float y, float s);
        void drawThirtySecondRest (float x, float y, float s);
        void drawSixtyFourthRest (float x, float y, float s);

        /** Self-contained extras. */
        void drawTie (const juce::Point<float>& p1, const juce::Point<float>& p2, float h, bool below);
        void drawNoteParentheses (float x, float y, float s);
        void drawDot (float x, float y, float s);
        void drawStaffBracket (float x, float yTop, float yBottom, float s);
        /** One slash for each of 8, 16, 32 ... up to value; leaves the line width at s. */
        void drawTremoloSlashes (float x, float y, float w, float s, int value);

        //==============================================================================
        // Stroke, pick, tempo and triplet-feel symbols (self-contained).

        /** A filled arrow between the heights with its head (7 w long, 5 w wide) at the upper end. */
        void drawDownstrokeArrow (float x, float y1, float y2, float w);
        /** The same with the head at the lower end. */
        void drawUpstrokeArrow (float x, float y1, float y2, float w);
        /** A V stroked s wide, 8 s wide and 6 s deep; leaves the line width at s. */
        void drawPickUpSymbol (float x, float y, float s);
        /** A filled bracket 8 s wide and 6 s tall with a bar 2 s thick. */
        void drawPickDownSymbol (float x, float y, float s);
        /** A quarter note with its stem up, in a 1.33 s x 3.5 s box. */
        void drawQuarterNoteSymbol (int x, int y, float s);
        void drawEighthPairSymbol (int x, int y, float s);
        void drawSixteenthPairSymbol (int x, int y, float s);
        void drawEighthTripletFeelSymbol (int x, int y, float s);
        void drawSixteenthTripletFeelSymbol (int x, int y, float s);

        //==============================================================================
        // The names the layout code uses for some of the glyphs.
        void drawTabSign (float x, float y, float size)                 { drawTabClef (x, y, size); }
        void drawNaturalSign (float x, float y, float s)                { drawNatural (x, y, s); }
        void drawSharpSign (float x, float y, float s)                  { drawSharp (x, y, s); }
        void drawFlatSign (float x, float y, float s)                   { drawFlat (x, y, s); }
        void drawOvalHead (float x, float y, float s)                   { drawNoteHead (x, y, s); }
        void drawDiamondHead (float x, float y, float s)                { drawDiamondNoteHead (x, y, s); }
        void drawCrossHead (float x, float y, float s)                  { drawSolidCrossNoteHead (x, y, s); }
        void drawDrumHead (bool filled, int key, float x, float y, float size, bool leftAligned)
        {
            drawPercussionNoteHead (filled, key, x, y, size, leftAligned);
        }
        void drawNoteFlag (float x, float y, int dir, float s)          { drawFlag (x, y, dir, s); }
        void drawDynamicsPPP (float x, float y, float s)                { drawDynamicPianoPianissimo (x, y, s); }
        void drawDynamicsPP (float x, float y, float s)                 { drawDynamicPianissimo (x, y, s); }
        void drawDynamicsP (float x, float y, float s)                  { drawDynamicPiano (x, y, s); }
        void drawDynamicsMP (float x, float y, float s)                 { drawDynamicMezzoPiano (x, y, s); }
        void drawDynamicsMF (float x, float y, float s)                 { drawDynamicMezzoForte (x, y, s); }
        void drawDynamicsF (float x, float y, float s)                  { drawDynamicForte (x, y, s); }
        void drawDynamicsFF (float x, float y, float s)                 { drawDynamicFortissimo (x, y, s); }
        void drawDynamicsFFF (float x, float y, float s)                { drawDynamicForteFortissimo (x, y, s); }
        void drawUpStrokeSign (float x, float y, float s)               { drawPickUpSymbol (x, y, s); }
        void drawDownStrokeSign (float x, float y, float s)             { drawPickDownSymbol (x, y, s); }
        void drawStrokeArrowUp (float x, float y1, float y2, float w)   { drawDownstrokeArrow (x, y1, y2, w); }
        void drawStrokeArrowDown (float x, float y1, float y2, float w) { drawUpstrokeArrow (x, y1, y2, w); }

    private:
        /** Adds one of the stored outlines (see GlyphOutlines) with its constants shifted by
            (dx, dy) and its b axis multiplied by yDirection. */
        void addOutline (const GlyphOutline& outline, float x, float y, float s,
                         float dx = 0.0f, float dy = 0.0f, float yDirection = 1.0f);
        void drawCClef (float x, float y, float s);
        void drawTripletBracket (float x, float y, float s);
        void fillHead (float x, float y, float s);
        static juce::Image* imageOf (const std::shared_ptr<GraphicImage>& image);
        void finishSubPath();

        /** Drawing needs a target: a released painter, or one over a null image, draws nothing. */
        bool canDraw() const noexcept           { return ! drawingDisabled && graphics != nullptr; }
        static juce::Path closedCopy (const juce::Path& source);

        bool drawingDisabled = false;
        std::unique_ptr<juce::Graphics> ownedGraphics;
        juce::Graphics* graphics = nullptr;
        std::unique_ptr<juce::Image> ownedImage;
        juce::Image targetImage;
        float fontAscent = 0.0f, fontHeight = 0.0f, fontDescent = 0.0f;
        int pathMode = pathStroke;
        float lineWidth = 1.0f;
        juce::Colour fillColour { 0xffffffff };
        juce::Colour colour { 0xff000000 };
        juce::Font font;
        juce::Path path;
        float scaleX = 1.0f, scaleY = 1.0f;
        bool subPathOpen = false;           // the last sub-path of path has no closing edge yet
        bool strokedSubPathsOpen = false;   // an open sub-path was kept open for the stroke

        void initialise();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicsPainter)
    };

    /** For the drum heads: an offset by the key's head kind (kinds 1 and 3: flag ? 1 : v - 1;
        4: v / 2, plus 1 with flag; 5: flag ? v : v - 1; 6: 1), written to out with a true result.
        Kinds 0 and 2 give false and leave out unchanged. */
    bool getPercussionNoteHeadOffset (float& out, int key, float v, bool flag) noexcept;
}
