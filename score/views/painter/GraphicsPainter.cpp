#include "score/views/painter/GraphicsPainter.h"
#include "score/views/painter/GraphicImageImpl.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        // Degrees to radians in single precision, and the longest piece of an arc that one cubic
        // segment draws.
        constexpr float degreesToRadians = 0.017453292f;
        constexpr float quarterTurn = 1.5707964f;
        constexpr float fullTurn = 6.2831855f;

        const juce::PathStrokeType strokeTypeFor (float width)
        {
            return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        }
    }

    //==============================================================================
    GraphicsPainter::GraphicsPainter()
        : ownedImage (std::make_unique<juce::Image> (juce::Image::ARGB, 10, 10, true))
    {
        ownedGraphics = std::make_unique<juce::Graphics> (*ownedImage);
        graphics = ownedGraphics.get();
        initialise();
        drawingDisabled = true;
    }

    GraphicsPainter::GraphicsPainter (const juce::Image& image)
        : targetImage (image)
    {
        if (targetImage.isValid())
        {
            ownedGraphics = std::make_unique<juce::Graphics> (targetImage);
            graphics = ownedGraphics.get();
        }

        initialise();
    }

    GraphicsPainter::GraphicsPainter (juce::Graphics& g)
        : graphics (&g)
    {
        initialise();
    }

    GraphicsPainter::~GraphicsPainter()
    {
        graphics = nullptr;
        ownedGraphics.reset();
        ownedImage.reset();
    }

    void GraphicsPainter::initialise()
    {
        // A painter over a null image has no target: it measures with the default font.
        if (graphics != nullptr)
        {
            graphics->setOpacity (1.0f);
            font = graphics->getCurrentFont();
        }

        fontHeight = font.getHeight();
        fontAscent = font.getAscent();
        fontDescent = fontHeight - fontAscent;
    }

    std::shared_ptr<GraphicImage> GraphicsPainter::createImage (int width, int height, juce::Colour c, bool transparent)
    {
        return GraphicResourceFactoryImpl::createImage (width, height, c, transparent);
    }

    void GraphicsPainter::release()
    {
        graphics = nullptr;
        ownedGraphics.reset();
    }

    //==============================================================================
    void GraphicsPainter::fillAll (juce::Colour c)
    {
        if (graphics == nullptr)
            return;

        graphics->setColour (c);
        graphics->fillRect (graphics->getClipBounds());
    }

    void GraphicsPainter::setScale (float sx, float sy)
    {
        if ((sx == scaleX && sy == scaleY) || graphics == nullptr)
            return;

        scaleX = sx;
        scaleY = sy;
        graphics->addTransform (juce::AffineTransform::scale (sx, sy));
    }

    //==============================================================================
    void GraphicsPainter::beginPath (int mode)
    {
        if (drawingDisabled)
            return;

        pathMode = mode;
        path.clear();
        subPathOpen = false;
        strokedSubPathsOpen = false;
    }

    void GraphicsPainter::closeSubPath()
    {
        if (drawingDisabled)
            return;

        path.closeSubPath();
        subPathOpen = false;
    }

    void GraphicsPainter::finishSubPath()
    {
        // JUCE fills an open sub-path without its closing edge, which lets the fill run on along
        // the scan lines that edge would have crossed. A path that is only filled is closed here
        // (invisibly); a path that is also stroked keeps its open ends and gets a closed copy
        // for the fill in endPath.
        if (! subPathOpen)
            return;

        if (pathMode == pathFill)
            path.closeSubPath();
        else
            strokedSubPathsOpen = true;

        subPathOpen = false;
    }

    juce::Path GraphicsPainter::closedCopy (const juce::Path& source)
    {
        juce::Path closed;
        bool open = false;

        for (juce::Path::Iterator i (source); i.next();)
        {
            switch (i.elementType)
            {
                case juce::Path::Iterator::startNewSubPath:
                    if (open)
                        closed.closeSubPath();
                    closed.startNewSubPath (i.x1, i.y1);
                    open = true;
                    break;
                case juce::Path::Iterator::lineTo:          closed.lineTo (i.x1, i.y1); break;
                case juce::Path::Iterator::quadraticTo:     closed.quadraticTo (i.x1, i.y1, i.x2, i.y2); break;
                case juce::Path::Iterator::cubicTo:         closed.cubicTo (i.x1, i.y1, i.x2, i.y2, i.x3, i.y3); break;
                case juce::Path::Iterator::closePath:       closed.closeSubPath(); open = false; break;
                default: break;
            }
        }

        if (open)
            closed.closeSubPath();

        return closed;
    }

    void GraphicsPainter::endPath()
    {
        if (! canDraw() || path.isEmpty())
            return;

        finishSubPath();

        if ((pathMode & pathFill) != 0)
        {
            graphics->setColour (fillColour);
            graphics->fillPath (strokedSubPathsOpen ? closedCopy (path) : path);
            graphics->setColour (colour);
        }

        if ((pathMode & pathStroke) != 0)
        {
            graphics->setColour (colour);
            graphics->strokePath (path, strokeTypeFor (lineWidth));
        }

        path.clear();
        strokedSubPathsOpen = false;
    }

    //==============================================================================
    void GraphicsPainter::fillRect (float x, float y, float w, float h, juce::Colour c)
    {
        if (! canDraw())
            return;

        graphics->setColour (c);
        graphics->fillRect (x, y, w, h);
        graphics->setColour (colour);
    }

    void GraphicsPainter::fillRect (float x, float y, float w, float h)
    {
        fillRect (x, y, w, h, fillColour);
    }

    void GraphicsPainter::drawFrame (float x, float y, float w, float h, float t, juce::Colour c)
    {
        if (! canDraw() || w <= 0.0f || h <= 0.0f || t <= 0.0f)
            return;

        juce::RectangleList<float> bands;
        auto add = [&bands] (float bx, float by, float bw, float bh)
        {
            if (bw > 0.0f && bh > 0.0f)
                bands.addWithoutMerging ({ bx, by, bw, bh });
        };

        const auto top = std::min (h, t);
        const auto bottom = std::min (h - top, t);
        const auto middle = h - top - bottom;
        const auto left = std::min (w, t);
        const auto right = std::min (w - left, t);

        add (x, y, w, top);
        add (x, y + h - bottom, w, bottom);
        add (x, y + top, left, middle);
        add (x + w - right, y + top, right, middle);

        graphics->setColour (c);
        fillRectList (bands);
        graphics->setColour (colour);
    }

    void GraphicsPainter::fillEllipse (float x, float y, float w, float h)
    {
        if (! canDraw())
            return;

        graphics->setColour (fillColour);
        graphics->fillEllipse (x, y, w, h);
        graphics->setColour (colour);
    }

    void GraphicsPainter::fillRectList (const juce::RectangleList<float>& rectangles)
    {
        if (canDraw())
            graphics->fillRectList (rectangles);
    }

    void GraphicsPainter::drawLine (float x1, float y1, float x2, float y2)
    {
        if (canDraw())
            graphics->drawLine (x1, y1, x2, y2, lineWidth);
    }

    void GraphicsPainter::drawText (const juce::String& text, float x, float y, bool transparent)
    {
        if (! canDraw())
            return;

        if (! transparent)
        {
            graphics->setColour (fillColour);
            graphics->fillRect (x, y, getStringWidth (text), fontHeight);
            graphics->setColour (colour);
        }

        graphics->drawSingleLineText (text, (int) x, (int) (y + fontAscent));
    }

    void GraphicsPainter::drawText (const juce::String& text, float x, float y)
    {
        drawText (text, x, y, true);
    }

    juce::Image* GraphicsPainter::imageOf (const std::shared_ptr<GraphicImage>& image)
    {
        auto* impl = dynamic_cast<GraphicImageImpl*> (image.get());

        if (impl == nullptr || ! impl->getImage().isValid())
            return nullptr;

        return const_cast<juce::Image*> (&impl->getImage());
    }

    void GraphicsPainter::drawImage (const std::shared_ptr<GraphicImage>& image, float x, float y, bool fillAlpha)
    {
        auto* img = imageOf (image);

        if (! canDraw() || img == nullptr || graphics->getClipBounds().isEmpty())
            return;

        graphics->drawImageTransformed (*img, juce::AffineTransform::translation (x, y), fillAlpha);
    }

    void GraphicsPainter::drawImage (const std::shared_ptr<GraphicImage>& image, int x, int y)
    {
        auto* img = imageOf (image);

        if (! canDraw() || img == nullptr || graphics->getClipBounds().isEmpty())
            return;

        graphics->drawImageAt (*img, x, y);
    }

    void GraphicsPainter::drawImage (const std::shared_ptr<GraphicImage>& image, int sx, int sy, int sw, int sh,
                                     int dx, int dy, int dw, int dh)
    {
        auto* img = imageOf (image);

        if (! canDraw() || img == nullptr || ! graphics->clipRegionIntersects ({ dx, dy, dw, dh }))
            return;

        graphics->drawImage (*img, dx, dy, dw, dh, sx, sy, sw, sh, false);
    }

    //==============================================================================
    void GraphicsPainter::quadraticTo (float cx, float cy, float x, float y)
    {
        if (! drawingDisabled)
        {
            path.quadraticTo (cx, cy, x, y);
            subPathOpen = true;
        }
    }

    void GraphicsPainter::cubicTo (float c1x, float c1y, float c2x, float c2y, float x, float y)
    {
        if (! drawingDisabled)
        {
            path.cubicTo (c1x, c1y, c2x, c2y, x, y);
            subPathOpen = true;
        }
    }

    void GraphicsPainter::lineTo (float x, float y)
    {
        if (! drawingDisabled)
        {
            path.lineTo (x, y);
            subPathOpen = true;
        }
    }

    void GraphicsPainter::moveTo (float x, float y)
    {
        if (drawingDisabled)
            return;

        finishSubPath();
        path.startNewSubPath (x, y);
        subPathOpen = true;
    }

    void GraphicsPainter::addArc (float x, float y, float w, float h, float startDegrees, float sweepDegrees)
    {
        if (drawingDisabled)
            return;

        const auto start = startDegrees * degreesToRadians;
        auto sweep = (startDegrees + sweepDegrees) * degreesToRadians - start;

        if (! (sweep > 0.0f))
            return;

        // Four pieces make a whole turn; a longer sweep would only retrace it.
        sweep = std::min (sweep, fullTurn);

        const auto rx = w * 0.5f, ry = h * 0.5f;
        const auto cx = x + rx, cy = y + ry;
        const auto cosS = std::cos (start), sinS = std::sin (start);

        auto place = [&] (float ux, float uy)
        {
            // Rotate the unit-circle point by the start angle, then scale and move it.
            const auto rxp = ux * cosS - uy * sinS;
            const auto ryp = ux * sinS + uy * cosS;
            return juce::Point<float> (cx + rxp * rx, cy + ryp * ry);
        };

        // A piece within a few millionths of a turn of the end is the end itself.
        const auto numPieces = juce::jlimit (1, 4, (int) std::ceil (sweep / quarterTurn - 1.0e-4f));

        finishSubPath();
        path.startNewSubPath (place (1.0f, 0.0f));
        subPathOpen = true;

        for (int i = 0; i < numPieces; ++i)
        {
            const auto a0 = (float) i * quarterTurn;
            const auto a1 = i == numPieces - 1 ? sweep : a0 + quarterTurn;
            const auto k = (4.0f / 3.0f) * std::tan ((a1 - a0) * 0.25f);
            const auto c0 = std::cos (a0), s0 = std::sin (a0);
            const auto c1 = std::cos (a1), s1 = std::sin (a1);

            const auto p1 = place (c0 - k * s0, s0 + k * c0);
            const auto p2 = place (c1 + k * s1, s1 - k * c1);
            const auto p3 = place (c1, s1);
            path.cubicTo (p1, p2, p3);
        }
    }

    void GraphicsPainter::addEllipse (float x, float y, float w, float h)
    {
        if (drawingDisabled)
            return;

        finishSubPath();
        path.addEllipse (x, y, w, h);
    }

    void GraphicsPainter::addRectangle (float x, float y, float w, float h)
    {
        if (drawingDisabled)
            return;

        finishSubPath();
        path.addRectangle (x, y, w, h);
    }

    //==============================================================================
    void GraphicsPainter::setFont (const juce::Font& newFont)
    {
        if (newFont != font)
            font = newFont;

        if (graphics != nullptr)
            graphics->setFont (font);

        fontHeight = font.getHeight();
        fontAscent = font.getAscent();
        fontDescent = fontHeight - fontAscent;
    }

    void GraphicsPainter::setColour (juce::Colour newColour)
    {
        if (drawingDisabled)
            return;

        colour = newColour;

        if (graphics != nullptr)
            graphics->setColour (colour);
    }

    void GraphicsPainter::setFillColour (juce::Colour newColour)
    {
        if (! drawingDisabled)
            fillColour = newColour;
    }

    float GraphicsPainter::getFontHeightInPoints() const
    {
        return font.getHeightInPoints();
    }

    float GraphicsPainter::getStringWidth (const juce::String& text) const
    {
        return (float) (int) std::ceil (font.getStringWidthFloat (text));
    }

    void GraphicsPainter::drawHorizontalLine (float y, float x1, float x2)
    {
        if (! canDraw() || ! (x1 < x2))
            return;

        graphics->setColour (colour);
        graphics->fillRect (x1, y, x2 - x1, lineWidth);
    }

    void GraphicsPainter::drawVerticalLine (float x, float y1, float y2)
    {
        if (! canDraw() || ! (y1 < y2))
            return;

        graphics->setColour (colour);
        graphics->fillRect (x, y1, lineWidth, y2 - y1);
    }
}
