#pragma once

#include "score/views/painter/GraphicResource.h"
#include "score/views/painter/GraphicResourceFactory.h"

namespace pvl
{
    class GraphicImage;

    /** The bits of a path's painting mode (see Painter::beginPath). */
    enum PathMode : int
    {
        pathStroke = 1,     ///< stroke the path in the current colour with the line width
        pathFill   = 2      ///< fill the path in the fill colour (non-zero winding)
    };

    //==============================================================================
    /** The one drawing interface of the score side.

        The layout, the tablature view, the property panels and the printout draw through a
        Painter and never through a juce::Graphics directly. Beside plain primitives (rectangles,
        lines, ellipses, text, images) a painter keeps one current path: beginPath() starts it
        with a mode, moveTo/lineTo/quadraticTo/cubicTo/addArc/addEllipse/addRectangle add to it,
        and endPath() fills and/or strokes it in one go and empties it.

        Colours: the current colour (setColour) paints strokes, lines and text and is put back
        on the target after every operation that paints in another colour; the fill colour
        (setFillColour) paints path fills, text boxes, fillEllipse and the 4-argument fillRect.

        A painter can be switched off with setDrawingDisabled(): then every drawing, path and
        colour-setting operation returns at once, while fonts, text widths and the line width
        keep working, so that a page can be laid out without drawing it. Colours set while
        drawing is disabled are lost.

        Coordinates are floats in the target's user space (pixels after any setScale). A painter
        is used by one thread at a time and takes no lock.

        A typical use inside a paint routine:
        @code
        GraphicsPainter painter (g);                 // borrows the component's context
        painter.setColour (ink);
        painter.setFillColour (ink);
        painter.beginPath (pathFill);
        painter.drawTrebleClef (x, staffTop, spacing);  // outline-only glyphs add to the path
        painter.endPath();                           // fills it in the fill colour
        painter.drawDynamicMezzoForte (dx, dy, 0.75f * unit);   // self-contained: paints at once
        @endcode
        Measure image caches make their images with createImage() and draw into them through
        GraphicImage::createPainter(); a holder of such a painter releases it before dropping it.
    */
    class Painter : public GraphicResourceFactory,
                    public GraphicResource
    {
    public:
        /** Switches drawing off or on. */
        virtual void setDrawingDisabled (bool disabled) = 0;

        /** The target context; null after release(). */
        virtual juce::Graphics* getGraphics() = 0;

        /** Fills the target's whole clip area with the colour; the current colour is neither
            changed nor put back. Works while drawing is disabled. */
        virtual void fillAll (juce::Colour colour) = 0;

        /** Adds a scale to the target's transform (composed with what is in force) unless the
            same scale was the last applied. */
        virtual void setScale (float sx, float sy) = 0;

        //==============================================================================
        /** Starts a new, empty path that endPath() will paint by the PathMode bits. */
        virtual void beginPath (int mode) = 0;

        /** Closes the current sub-path. */
        virtual void closeSubPath() = 0;

        /** Fills (bit 2) and then strokes (bit 1) the path, and empties it. */
        virtual void endPath() = 0;

        /** A hint between two outlines of one glyph; painters over JUCE ignore it. */
        virtual void closeFigure (bool) = 0;

        //==============================================================================
        /** Fills the rectangle with the colour. */
        virtual void fillRect (float x, float y, float w, float h, juce::Colour colour) = 0;

        /** Fills the rectangle with the fill colour. */
        virtual void fillRect (float x, float y, float w, float h) = 0;

        /** Fills a border of the thickness inside the rectangle with the colour; thick borders on
            small rectangles never overlap or leave the rectangle. */
        virtual void drawFrame (float x, float y, float w, float h, float thickness, juce::Colour colour) = 0;

        /** Fills the ellipse inscribed in the rectangle with the fill colour. */
        virtual void fillEllipse (float x, float y, float w, float h) = 0;

        /** Fills every rectangle of the list in the current colour. */
        virtual void fillRectList (const juce::RectangleList<float>& rectangles) = 0;

        /** A segment of the line width in the current colour. */
        virtual void drawLine (float x1, float y1, float x2, float y2) = 0;

        /** One line of text whose box (font height tall) has its top-left corner at (x, y);
            unless transparent, the box is first filled with the fill colour. */
        virtual void drawText (const juce::String& text, float x, float y, bool transparent) = 0;

        /** drawText without a background box. */
        virtual void drawText (const juce::String& text, float x, float y) = 0;

        /** Draws the image moved to (x, y); with fillAlpha its alpha is filled with the current
            colour instead of its pixels. */
        virtual void drawImage (const std::shared_ptr<GraphicImage>& image, float x, float y, bool fillAlpha) = 0;

        /** Draws the image at the whole-pixel position. */
        virtual void drawImage (const std::shared_ptr<GraphicImage>& image, int x, int y) = 0;

        /** Draws a source rectangle of the image stretched into a destination rectangle. */
        virtual void drawImage (const std::shared_ptr<GraphicImage>& image, int sx, int sy, int sw, int sh,
                                int dx, int dy, int dw, int dh) = 0;

        //==============================================================================
        virtual void quadraticTo (float cx, float cy, float x, float y) = 0;
        virtual void cubicTo (float c1x, float c1y, float c2x, float c2y, float x, float y) = 0;
        virtual void lineTo (float x, float y) = 0;
        virtual void moveTo (float x, float y) = 0;

        /** Adds an arc of the ellipse inscribed in the rectangle as a new open sub-path: angles in
            degrees from the positive x axis, growing towards positive y (clockwise on screen).
            A sweep of 0 or less adds nothing; sweeps beyond one turn are drawn as one turn. */
        virtual void addArc (float x, float y, float w, float h, float startDegrees, float sweepDegrees) = 0;

        /** Adds the ellipse inscribed in the rectangle as a closed sub-path. */
        virtual void addEllipse (float x, float y, float w, float h) = 0;

        /** Adds the rectangle as a closed sub-path. */
        virtual void addRectangle (float x, float y, float w, float h) = 0;

        //==============================================================================
        /** Sets the font of text and metrics (also while drawing is disabled). */
        virtual void setFont (const juce::Font& font) = 0;

        /** Sets the current colour and applies it to the target. */
        virtual void setColour (juce::Colour colour) = 0;

        /** Sets the fill colour. */
        virtual void setFillColour (juce::Colour colour) = 0;

        virtual void setLineWidth (float width) = 0;
        virtual float getLineWidth() const = 0;

        /** A hint after beginning a stroked path; painters over JUCE ignore it. */
        virtual void setStrokeStyle (int) = 0;

        virtual const juce::Font& getFont() const = 0;
        virtual float getFontHeightInPoints() const = 0;
        virtual float getFontHeight() const = 0;
        virtual float getFontAscent() const = 0;
        virtual float getFontDescent() const = 0;

        /** The text's width in the font, rounded up to whole pixels. */
        virtual float getStringWidth (const juce::String& text) const = 0;

        /** A band of the line width from x1 to x2 (nothing unless x1 < x2), in the current colour. */
        virtual void drawHorizontalLine (float y, float x1, float x2) = 0;

        /** A band of the line width from y1 to y2 (nothing unless y1 < y2), in the current colour. */
        virtual void drawVerticalLine (float x, float y1, float y2) = 0;

        //==============================================================================
        // The names the layout code uses for some of the operations above.
        void setMeasureOnly (bool disabled)                                 { setDrawingDisabled (disabled); }
        void closePath()                                                    { closeSubPath(); }
        void setOutlineHint (int hint)                                      { closeFigure (hint != 0); }
        void setStrokeHint (int hint)                                       { setStrokeStyle (hint); }
        void drawRect (float x, float y, float w, float h, float t, juce::Colour c) { drawFrame (x, y, w, h, t, c); }
        float getTextWidth (const juce::String& text) const                 { return getStringWidth (text); }
        void drawTextTransparent (const juce::String& text, float x, float y) { drawText (text, x, y); }
        void fillRectWithFillColour (float x, float y, float w, float h)   { fillRect (x, y, w, h); }

        void drawImageAt (const std::shared_ptr<GraphicImage>& image, float x, float y, bool fillAlpha)
        {
            drawImage (image, x, y, fillAlpha);
        }

        void drawImageAtInt (const std::shared_ptr<GraphicImage>& image, int x, int y)
        {
            drawImage (image, x, y);
        }

        void drawImageSection (const std::shared_ptr<GraphicImage>& image, int sx, int sy, int sw, int sh,
                               int dx, int dy, int dw, int dh)
        {
            drawImage (image, sx, sy, sw, sh, dx, dy, dw, dh);
        }
    };
}
