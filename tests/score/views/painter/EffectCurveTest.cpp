#include "score/views/painter/EffectCurveShape.h"
#include "score/views/painter/GraphicsPainter.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectTremoloBar.h"

#include <gtest/gtest.h>

using namespace pvl;

namespace
{
    template <typename Effect>
    std::shared_ptr<EffectPointsBase> curve (std::initializer_list<std::pair<int, int>> points)
    {
        auto effect = std::make_shared<Effect>();
        for (auto [position, value] : points)
            effect->setPoint (position, value);
        return effect;
    }

    struct Element { juce::Path::Iterator::PathElementType type; std::vector<float> values; };

    std::vector<Element> elementsOf (const juce::Path& path)
    {
        std::vector<Element> out;
        for (juce::Path::Iterator i (path); i.next();)
        {
            using I = juce::Path::Iterator;
            switch (i.elementType)
            {
                case I::startNewSubPath:
                case I::lineTo:      out.push_back ({ i.elementType, { i.x1, i.y1 } }); break;
                case I::quadraticTo: out.push_back ({ i.elementType, { i.x1, i.y1, i.x2, i.y2 } }); break;
                case I::cubicTo:     out.push_back ({ i.elementType, { i.x1, i.y1, i.x2, i.y2, i.x3, i.y3 } }); break;
                case I::closePath:   out.push_back ({ i.elementType, {} }); break;
            }
        }
        return out;
    }

    void expectElements (const juce::Path& path, const std::vector<Element>& expected)
    {
        auto actual = elementsOf (path);
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ (actual[i].type, expected[i].type) << "element " << i;
            ASSERT_EQ (actual[i].values.size(), expected[i].values.size()) << "element " << i;
            for (size_t j = 0; j < actual[i].values.size(); ++j)
                EXPECT_NEAR (actual[i].values[j], expected[i].values[j], 1e-3) << "element " << i << " value " << j;
        }
    }

    using I = juce::Path::Iterator;
    const juce::Rectangle<float> area (0, 0, 100, 40);
}

TEST (EffectCurve, BendRisesWithAnArrowheadAndOneLabel)
{
    const auto shape = EffectCurveShape::make (*curve<EffectBend> ({ { 0, 0 }, { 6, 4 }, { 12, 4 } }), area, 1, 10);

    expectElements (shape.curve, { { I::startNewSubPath, { 0, 40 } },
                                   { I::quadraticTo, { 48, 40, 48, 18 } },
                                   { I::lineTo, { 48, 12 } },
                                   { I::lineTo, { 90, 12 } },
                                   { I::lineTo, { 96, 12 } } });
    expectElements (shape.arrows, { { I::startNewSubPath, { 45, 18 } }, { I::lineTo, { 48, 13 } },
                                    { I::lineTo, { 51, 18 } }, { I::closePath, {} } });
    ASSERT_EQ (shape.labels.size(), 1u);
    EXPECT_EQ (shape.labels[0].text, "1");
    EXPECT_EQ (shape.labels[0].box, juce::Rectangle<float> (39, -2, 60, 12));
    EXPECT_FALSE (shape.labels[0].small);
    EXPECT_FLOAT_EQ (shape.labelHeight, 12.0f);
}

TEST (EffectCurve, TremoloBarIsStraightAndFallsBelowTheArea)
{
    const auto shape = EffectCurveShape::make (*curve<EffectTremoloBar> ({ { 0, 0 }, { 12, -8 } }), area, 1, 10);

    expectElements (shape.curve, { { I::startNewSubPath, { 0, 40 } }, { I::lineTo, { 48, 40 + 8 * 3.5f / 3 } } });
    EXPECT_FALSE (shape.hasArrows);
    ASSERT_EQ (shape.labels.size(), 1u);
    EXPECT_EQ (shape.labels[0].text, "2");
    EXPECT_NEAR (shape.labels[0].box.getY(), 51.33f, 0.01f);
}

TEST (EffectCurve, LabelRules)
{
    struct Case { std::initializer_list<std::pair<int, int>> points; std::vector<std::pair<juce::String, bool>> labels; };
    const Case cases[] =
    {
        { { { 6, 6 } }, { { "1", false }, { "1/2", true } } },          // whole number and a small fraction
        { { { 6, -2 } }, { { "1/2", false } } },                        // a fraction alone, no sign
        { { { 3, 4 }, { 6, 0 }, { 9, 4 } }, { { "1", false } } },       // compared with the last label only
        { { { 3, 1 }, { 6, 3 }, { 9, 9 } }, { { "1/4", false }, { "3/4", false }, { "2", false }, { "1/4", true } } },
        { { { 0, 0 }, { 6, 0 } }, {} },                                  // all zero: no label
        { {}, {} },
    };

    for (auto& k : cases)
    {
        const auto shape = EffectCurveShape::make (*curve<EffectBend> (k.points), area, 1, 10);
        ASSERT_EQ (shape.labels.size(), k.labels.size());
        for (size_t i = 0; i < k.labels.size(); ++i)
        {
            EXPECT_EQ (shape.labels[i].text, k.labels[i].first);
            EXPECT_EQ (shape.labels[i].small, k.labels[i].second);
        }
    }

    // The fraction after a whole number starts min(60 u, d / 2) into the box.
    const auto shape = EffectCurveShape::make (*curve<EffectBend> ({ { 6, 6 } }), area, 1, 10);
    EXPECT_FLOAT_EQ (shape.labels[1].box.getX() - shape.labels[0].box.getX(), 6.0f);

    // With all values 0 the line runs along the bottom; without points nothing is drawn.
    const auto flat = EffectCurveShape::make (*curve<EffectBend> ({ { 0, 0 }, { 6, 0 } }), area, 1, 10);
    EXPECT_EQ (flat.curve.getBounds().getY(), 40.0f);
    EXPECT_FALSE (EffectCurveShape::make (*curve<EffectBend> ({}), area, 1, 10).hasCurve);
}

TEST (EffectCurve, DrawsInTheCurrentColourAndLeavesTheTargetAsItWas)
{
    juce::Image image (juce::Image::ARGB, 110, 60, true);
    juce::Graphics g (image);
    const juce::Font callerFont (9.0f);
    g.setFont (callerFont);
    GraphicsPainter p (g);
    const auto bend = curve<EffectBend> ({ { 0, 0 }, { 6, 4 }, { 12, 4 } });

    p.setDrawingDisabled (true);
    p.drawEffectCurve (bend, area.translated (0, 10), 1);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 110; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "a disabled painter draws no curve";

    p.setDrawingDisabled (false);
    p.setColour (juce::Colours::red);
    p.drawEffectCurve (bend, area.translated (0, 10), 1);
    auto isRed = [&image] (int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return c.getAlpha() >= 100 && c.getRed() == 255 && c.getGreen() == 0;
    };
    EXPECT_TRUE (isRed (47, 30) || isRed (48, 30)) << "the line at the rise";
    EXPECT_TRUE (isRed (70, 20) || isRed (70, 21)) << "the level part, at 4 value steps of (40 - 1.2 x 9) / 4 above 50";
    EXPECT_TRUE (isRed (48, 24)) << "the arrowhead";
    EXPECT_EQ (g.getCurrentFont(), callerFont) << "the label fonts are not left on the target";
    EXPECT_EQ (p.getFont(), callerFont);
}
