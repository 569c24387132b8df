#include "score/layout/ChordImpl.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/InstrString.h"
#include "score/model/ScoreTrack.h"
#include "score/views/painter/GraphicImage.h"
#include "score/views/painter/Painter.h"
#include <cmath>

namespace pvl
{
    namespace
    {
        /** Nearest integer, halves away from zero. */
        int roundAway (double v)   { return (int) std::round (v); }
    }

    ChordImpl::ChordImpl (int numStrings) : Chord (numStrings) {}

    ChordImpl::~ChordImpl()
    {
        releaseImage();
    }

    // Every change of what the diagram shows drops the cached image, so the next layout draws it anew.
    void ChordImpl::setFret (int stringIndex, int fret)
    {
        if (getFret (stringIndex) != fret)
            releaseImage();
        Chord::setFret (stringIndex, fret);
    }

    void ChordImpl::setFirstFret (int newFirstFret)
    {
        if (getFirstFret() != newFirstFret)
            releaseImage();
        Chord::setFirstFret (newFirstFret);
    }

    void ChordImpl::setTonic (int newTonic)
    {
        if (getTonic() != newTonic)
            releaseImage();
        Chord::setTonic (newTonic);
    }

    void ChordImpl::setFlags (int newFlags)
    {
        if (flags != newFlags)
            releaseImage();
        flags = newFlags;
    }

    void ChordImpl::setColours (juce::uint32 ink, juce::uint32 background, juce::uint32 dot, juce::uint32 tonicDot, juce::uint32 frame)
    {
        if (ink != inkColour || background != backgroundColour || dot != dotColour || tonicDot != tonicDotColour || frame != frameColour)
            releaseImage();

        inkColour = ink; backgroundColour = background; dotColour = dot; tonicDotColour = tonicDot; frameColour = frame;
    }

    void ChordImpl::setFonts (const juce::Font& newNameFont, const juce::Font& newFretFont)
    {
        if (newNameFont != nameFont || newFretFont != fretFont)
            releaseImage();

        nameFont = newNameFont;
        fretFont = newFretFont;
    }

    void ChordImpl::setMetrics (int newMargin, int newStringSpacing, int newFretSpacing, int newDotSize)
    {
        if (newMargin != margin || newStringSpacing != stringSpacing || newFretSpacing != fretSpacing || newDotSize != dotSize)
            releaseImage();

        margin = newMargin; stringSpacing = newStringSpacing; fretSpacing = newFretSpacing; dotSize = newDotSize;
    }

    bool ChordImpl::isImageReleased() const
    {
        return diagramImage == nullptr || diagramImage->isReleased();
    }

    void ChordImpl::releaseImage()
    {
        // The painter's images never report released, so the reference is dropped as well.
        if (diagramImage != nullptr && ! diagramImage->isReleased())
            diagramImage->release();
        diagramImage.reset();
    }

    BeatImpl* ChordImpl::getBeatImpl() const                   { return dynamic_cast<BeatImpl*> (getBeat()); }

    int ChordImpl::getX() const
    {
        if (ownPosition)
            return ownX;
        auto* beat = getBeatImpl();
        return beat != nullptr ? beat->x : 0;
    }

    int ChordImpl::getRowTop() const
    {
        auto* beat = getBeatImpl();
        return beat != nullptr ? beat->getRowTop (SpacingTrack::chordLane) : 0;
    }

    int ChordImpl::getStringTuning (int stringNumber) const
    {
        auto* beat = getBeat();
        auto* measure = beat != nullptr ? beat->getMeasure() : nullptr;
        auto* track = measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;

        if (track != nullptr)
            for (auto& s : track->getStrings())
                if (s->getNumber() == stringNumber)
                    return s->getTuning();

        return 0;
    }

    void ChordImpl::autoFirstFret()
    {
        bool open = false;
        int highest = 0, lowest = 0;

        for (int i = 0; i < getNumStrings(); ++i)
        {
            const auto fret = getFret (i);
            if (fret == 0)
                open = true;
            else if (fret > 0)
            {
                highest = juce::jmax (highest, fret);
                lowest = lowest == 0 ? fret : juce::jmin (lowest, fret);
            }
        }

        const auto first = (open && highest < 6) ? 1 : lowest;
        setFirstFret (juce::jmax (1, first));
    }

    void ChordImpl::layout (Painter* painter, bool renderImage)
    {
        extent = totalHeight = 0;
        if (getFirstFret() < 1)
            autoFirstFret();

        if ((flags & 0x20) != 0)
        {
            if (getName().isNotEmpty() && painter != nullptr)
            {
                painter->setFont (nameFont);
                nameWidth = (int) std::lrint (painter->getTextWidth (getName()));
                nameHeight = (int) std::lrint (painter->getFontHeight());
            }
            else
            {
                nameWidth = nameHeight = 0;
            }

            extent = juce::jmax (extent, nameWidth);
            totalHeight += nameHeight;
        }

        if ((flags & 0x40) != 0)
        {
            diagramWidth = (getNumStrings() + 1) * stringSpacing + margin;
            diagramHeight = fretSpacing * 7;

            if (! ownPosition && painter != nullptr && renderImage)
                renderDiagramImage (*painter);

            extent = juce::jmax (extent, diagramWidth);
            totalHeight += diagramHeight;
        }
    }

    void ChordImpl::renderDiagramImage (Painter& painter)
    {
        if (ownPosition || ! isImageReleased())
            return;

        diagramImage = painter.createImage (juce::jmax (1, diagramWidth), juce::jmax (1, diagramHeight),
                                            juce::Colour (backgroundColour), false);
        if (diagramImage == nullptr)
            return;

        if (auto imagePainter = diagramImage->createPainter())
        {
            drawDiagram (*imagePainter, 0, 0);
            imagePainter->release();
        }
    }

    void ChordImpl::drawDiagram (Painter& painter, int x, int y)
    {
        const auto n = getNumStrings();
        const auto d = (float) dotSize;
        const auto sp = (float) stringSpacing;
        const auto fs = (float) fretSpacing;

        painter.setColour (juce::Colour (frameColour));
        painter.setFont (fretFont);
        const auto number = juce::String (getFirstFret());
        const auto textY = roundAway ((double) y + fs + fs / 2 - painter.getFontHeight() / 2);
        painter.drawTextTransparent (number, (float) (x + margin) - painter.getTextWidth (number), (float) textY);

        const auto x0 = (float) (x + margin) + sp;
        const auto gy = (float) y + fs;
        painter.setLineWidth (1.0f);

        for (int i = 0; i < n; ++i)
            painter.drawLine (x0 + (float) i * sp, gy, x0 + (float) i * sp, gy + 5 * fs);
        for (int i = 0; i < 6; ++i)
            painter.drawLine (x0, gy + (float) i * fs, x0 + (float) (n - 1) * sp, gy + (float) i * fs);

        for (int i = 0; i < n; ++i)
        {
            const auto fret = getFret (i);
            const auto sx = x0 + (float) (n - 1 - i) * sp;

            if (fret < 0)
            {
                painter.drawLine (sx - d / 2, (float) y, sx + d / 2, (float) y + d);
                painter.drawLine (sx + d / 2, (float) y, sx - d / 2, (float) y + d);
            }
            else if (fret > 0)
            {
                const bool isTonic = getTonic() >= 0 && ((fret + getStringTuning (i + 1)) % 12 + 12) % 12 == getTonic();
                painter.setFillColour (juce::Colour (isTonic ? tonicDotColour : dotColour));
                painter.fillEllipse (sx - d / 2, gy + (float) (fret - getFirstFret() + 1) * fs - fs / 2 - d / 2, d + 1, d + 1);
            }
            else
            {
                painter.beginPath (pathStroke);
                painter.addEllipse (sx - d / 2, (float) y, d, d);
                painter.endPath();
            }
        }
    }

    void ChordImpl::paint (Painter& painter, int x, int y)
    {
        const auto cx = getX();
        y += rowOffset;

        if ((flags & 0x40) != 0)
        {
            const auto dx = x + cx - (diagramWidth - margin) / 2 - margin;
            if (diagramImage != nullptr)
                painter.drawImageAtInt (diagramImage, dx, y);
            else
                drawDiagram (painter, dx, y);
        }

        if ((flags & 0x20) != 0 && getName().isNotEmpty())
        {
            painter.setFont (nameFont);
            painter.setColour (juce::Colour (inkColour));
            painter.setFillColour (juce::Colour (backgroundColour));
            painter.drawTextTransparent (getName(), (float) (x + cx - nameWidth / 2), (float) (y + totalHeight - nameHeight));
        }
    }

    void ChordImpl::paintAt (LayoutBase& layout, Painter& painter, int x, int y)
    {
        layout.configureChordDiagram (*this);
        rowOffset = getRowTop();
        ownPosition = false;
        this->layout (&painter, layout.usesPrerenderedImages());
        auto* beat = getBeatImpl();
        paint (painter, x + roundAway (4.0 * layout.getScale()) + (beat != nullptr ? beat->getStretchShare() : 0), y);
    }
}
