#include "score/layout/LayoutResources.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/LayoutController.h"
#include "score/views/painter/GraphicImage.h"
#include "score/views/painter/GraphicsPainter.h"
#include <cmath>

namespace pvl
{
    namespace
    {
        int rnd (double v) { return (int) std::lrint (v); }
    }

    LayoutResources::LayoutResources (LayoutBase& owner) : layout (owner) {}

    void LayoutResources::clear()
    {
        colours.fill (0xFF000000);

        for (auto* list : { &ovalHeads, &diamondHeads })
            for (auto& image : *list)
            {
                if (image != nullptr && ! image->isReleased())
                    image->release();
                image.reset();
            }

        for (auto* image : { &quarterNote, &swungEighths, &straightEighths, &swungSixteenths, &straightSixteenths })
        {
            if (*image != nullptr && ! (*image)->isReleased())
                (*image)->release();
            image->reset();
        }
    }

    void LayoutResources::updateFonts (const LayoutStyles& styles)
    {
        for (size_t i = 0; i < fonts.size(); ++i)
        {
            fonts[i] = styles.fonts[i];
            fonts[i].setHeight (juce::jmax (styles.fonts[i].getHeight() * layout.getFontScale(), 1.0f));
        }
    }

    void LayoutResources::updateColours (const LayoutStyles& styles)
    {
        for (int i = 0; i < 10; ++i)
            colours[(size_t) i] = styles.colours[(size_t) i];

        colours[10] = 0xFFFF0000;
        colours[11] = styles.colours[10];
        colours[12] = styles.colours[11];
    }

    const juce::Font& LayoutResources::getFont (int index) const noexcept
    {
        return fonts[(size_t) juce::jlimit (0, (int) fonts.size() - 1, index)];
    }

    juce::Colour LayoutResources::getColour (int index) const noexcept
    {
        return index >= 0 && index < numColours ? juce::Colour (colours[(size_t) index]) : juce::Colours::black;
    }

    std::shared_ptr<GraphicImage> LayoutResources::createImage (int width, int height)
    {
        return layout.getController().getGraphicResourceFactory()
                     .createImage (juce::jmax (1, width), juce::jmax (1, height), juce::Colours::transparentBlack, true);
    }

    void LayoutResources::rebuildImages()
    {
        const auto scale = layout.getScale();
        const auto d = rnd (layout.staffLineSpacing * scale) - 2;

        // Renders one image through a painter of its own and releases the painter.
        auto render = [this] (int w, int h, juce::Colour colour, int mode, auto&& draw)
        {
            auto image = createImage (w, h);
            if (image == nullptr)
                return image;

            if (auto painter = image->createPainter())
            {
                painter->setColour (colour);
                painter->setFillColour (colour);

                if (auto* glyphs = dynamic_cast<GraphicsPainter*> (painter.get()))
                {
                    if (mode != 0)
                        glyphs->beginPath (mode);
                    draw (*glyphs);
                    if (mode != 0)
                        glyphs->endPath();
                }

                painter->release();
            }

            return image;
        };

        const juce::Colour plain = getColour (6), highlighted = getColour (8);

        for (int i = 0; i < 4; ++i)
        {
            const bool filled = i >= 2;
            const auto size = filled ? d + 1 : d;
            noteHeadWidth = rnd (1.33 * size);
            ovalHeads[(size_t) i] = render (noteHeadWidth + 1, size + 2, (i % 2) == 0 ? plain : highlighted,
                                            filled ? pathFill : pathStroke,
                                            [size] (GraphicsPainter& p) { p.drawOvalHead (0.0f, 1.0f, (float) size); });
        }

        for (int i = 0; i < 4; ++i)
        {
            const bool filled = i >= 2;
            diamondHeads[(size_t) i] = render (noteHeadWidth + 1, d + 3, (i % 2) == 0 ? plain : highlighted,
                                               filled ? (pathFill | pathStroke) : pathStroke,
                                               [d] (GraphicsPainter& p) { p.drawDiamondHead (0.0f, 1.0f, (float) d); });
        }

        const auto u = 5.0 * scale;
        const auto ink = getColour (0);
        const auto uf = (float) u;

        quarterNote = render (rnd (1.33 * u) + 1, rnd (3.5 * u) + 2, ink, 0,
                              [uf] (GraphicsPainter& p) { p.drawQuarterNoteSymbol (0, 0, uf); });
        swungEighths = render (rnd (2 * 1.33 * u + 1.5 * u) + 1, rnd (2 * u + 2.5 * u) + 2, ink, 0,
                               [uf] (GraphicsPainter& p) { p.drawEighthTripletFeelSymbol (0, 0, uf); });
        straightEighths = render (rnd (1.33 * u + 1.5 * u) + 1, rnd (2.5 * u + u) + 2, ink, 0,
                                  [uf] (GraphicsPainter& p) { p.drawEighthPairSymbol (0, 0, uf); });
        swungSixteenths = render (rnd (2 * 1.33 * u + 1.5 * u) + 1, rnd (2 * u + 2.5 * u) + 2, ink, 0,
                                  [uf] (GraphicsPainter& p) { p.drawSixteenthTripletFeelSymbol (0, 0, uf); });
        straightSixteenths = render (rnd (1.33 * u + 1.5 * u) + 1, rnd (2.5 * u + u) + 2, ink, 0,
                                     [uf] (GraphicsPainter& p) { p.drawSixteenthPairSymbol (0, 0, uf); });
    }
}
