#include "UiTestSupport.h"

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage.
namespace v2_parity_test
{
    /** JUCE's LookAndFeel_V2 with the two metrics in which the application's look-and-feel
        deliberately differs from it: flat tabs that do not overlap and a larger slider thumb. The
        drawing that is specified as V2's is compared against this. */
    struct ReferenceV2 : juce::LookAndFeel_V2
    {
        int getTabButtonOverlap (int) override                  { return 0; }
        int getSliderThumbRadius (juce::Slider& s) override     { return juce::jmin (s.getWidth() / 2, juce::jmin (s.getHeight() / 2, 8)) + 2; }
    };

    class V2Parity : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override
        {
            useTheme (GetParam());
            reference.setColour (juce::Slider::rotarySliderFillColourId, lf().accentColour);
            reference.setColour (juce::Slider::rotarySliderOutlineColourId, lf().outlineColour);
            reference.setColour (juce::Slider::thumbColourId, lf().findColour (juce::Slider::thumbColourId));
        }

        cmn::BaseLookAndFeel& lf() const     { return theme (GetParam()); }

        /** Draws the same thing with both look-and-feels and expects the same pixels. */
        void expectSamePictures (int width, int height, const std::function<void (juce::Graphics&, juce::LookAndFeel&)>& draw,
                                 int maxDifferingPixels = 0)
        {
            const auto ours = renderPicture (width, height, lf().windowBackgroundColour,
                                             [&] (juce::Graphics& g) { draw (g, lf()); });
            const auto theirs = renderPicture (width, height, lf().windowBackgroundColour,
                                               [&] (juce::Graphics& g) { draw (g, reference); });

            const auto difference = compareImages (ours, theirs, 2);
            EXPECT_TRUE (difference.sameSize);
            EXPECT_LE (difference.differingPixels, maxDifferingPixels) << "largest delta " << difference.largestDelta;

            // Two pictures that both stayed empty would agree whatever either drawing does.
            const auto empty = renderPicture (width, height, lf().windowBackgroundColour, [] (juce::Graphics&) {});
            EXPECT_GT (compareImages (ours, empty, 2).differingPixels, 0) << "nothing was drawn";
        }

        ReferenceV2 reference;
    };

    /** Keeps a component on a look-and-feel for a while, as V2 reads the colours of the component it draws. */
    struct ScopedLookAndFeel
    {
        ScopedLookAndFeel (juce::Component& c, juce::LookAndFeel& lf) : component (c)   { component.setLookAndFeel (&lf); }
        ~ScopedLookAndFeel()                                                             { component.setLookAndFeel (nullptr); }
        juce::Component& component;
    };
}
using namespace v2_parity_test;

TEST_P (V2Parity, RotaryKnobs)
{
    struct Case { int size; bool enabled; float position; };
    const Case cases[] = { { 100, true, 0.3f }, { 100, false, 0.8f }, { 64, true, 1.0f }, { 24, true, 0.5f }, { 20, false, 0.0f } };

    for (auto c : cases)
    {
        SCOPED_TRACE (c.size);
        juce::Slider slider (juce::Slider::Rotary, juce::Slider::NoTextBox);
        slider.setSize (c.size, c.size);
        slider.setEnabled (c.enabled);

        expectSamePictures (c.size, c.size, [&] (juce::Graphics& g, juce::LookAndFeel& laf)
        {
            ScopedLookAndFeel scoped (slider, laf);
            laf.drawRotarySlider (g, 0, 0, c.size, c.size, c.position, juce::MathConstants<float>::pi * 1.2f,
                                  juce::MathConstants<float>::pi * 2.8f, slider);
        });
    }
}

TEST_P (V2Parity, TwoAndThreeValueThumbs)
{
    const juce::Slider::SliderStyle styles[] = { juce::Slider::TwoValueHorizontal, juce::Slider::TwoValueVertical,
                                                 juce::Slider::ThreeValueHorizontal, juce::Slider::ThreeValueVertical };

    for (auto style : styles)
    {
        juce::Slider slider (style, juce::Slider::NoTextBox);
        const bool horizontal = style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
        slider.setSize (horizontal ? 160 : 40, horizontal ? 40 : 160);

        for (bool enabled : { true, false })
        {
            slider.setEnabled (enabled);

            expectSamePictures (slider.getWidth(), slider.getHeight(), [&] (juce::Graphics& g, juce::LookAndFeel& laf)
            {
                laf.drawLinearSliderThumb (g, 10, 0, horizontal ? 140 : 40, horizontal ? 40 : 140,
                                           70.0f, 30.0f, 120.0f, style, slider);
            });
        }
    }
}

TEST_P (V2Parity, SliderLayouts)
{
    const juce::Slider::SliderStyle styles[] = { juce::Slider::LinearHorizontal, juce::Slider::LinearVertical,
                                                 juce::Slider::LinearBar, juce::Slider::LinearBarVertical,
                                                 juce::Slider::Rotary, juce::Slider::TwoValueHorizontal,
                                                 juce::Slider::IncDecButtons };
    const juce::Slider::TextEntryBoxPosition boxes[] = { juce::Slider::NoTextBox, juce::Slider::TextBoxLeft,
                                                         juce::Slider::TextBoxRight, juce::Slider::TextBoxAbove,
                                                         juce::Slider::TextBoxBelow };
    const juce::Point<int> sizes[] = { { 200, 40 }, { 40, 200 }, { 12, 12 }, { 60, 20 } };

    for (auto style : styles)
    {
        for (auto box : boxes)
        {
            for (auto size : sizes)
            {
                juce::Slider slider (style, box);
                slider.setTextBoxStyle (box, false, 50, 20);
                slider.setSize (size.x, size.y);

                const auto ours = lf().getSliderLayout (slider);
                const auto theirs = reference.getSliderLayout (slider);

                EXPECT_EQ (ours.sliderBounds, theirs.sliderBounds) << style << " " << box << " " << size.x << "x" << size.y;
                EXPECT_EQ (ours.textBoxBounds, theirs.textBoxBounds) << style << " " << box << " " << size.x << "x" << size.y;
            }
        }
    }
}

TEST_P (V2Parity, WindowFramesAndTitleBars)
{
    expectSamePictures (60, 60, [] (juce::Graphics& g, juce::LookAndFeel& laf) { laf.drawCornerResizer (g, 60, 60, true, false); });
    expectSamePictures (120, 80, [] (juce::Graphics& g, juce::LookAndFeel& laf)
    {
        laf.drawResizableFrame (g, 120, 80, juce::BorderSize<int> (4));
        laf.drawResizableFrame (g, 60, 40, juce::BorderSize<int>());
    });

    juce::DocumentWindow window ("A song with a long name", lf().toolbarColour, juce::DocumentWindow::allButtons, false);
    window.setUsingNativeTitleBar (false);
    window.setSize (400, 200);

    for (bool onLeft : { false, true })
    {
        expectSamePictures (400, 26, [&] (juce::Graphics& g, juce::LookAndFeel& laf)
        {
            laf.drawDocumentWindowTitleBar (window, g, 400, 26, onLeft ? 80 : 4, 300, nullptr, onLeft);
        }, 40);
    }

    // The buttons stand where V2 puts them, on either side.
    for (bool onLeft : { false, true })
    {
        juce::TextButton ours[3], theirs[3];
        lf().positionDocumentWindowButtons (window, 4, 2, 392, 24, &ours[0], &ours[1], &ours[2], onLeft);
        reference.positionDocumentWindowButtons (window, 4, 2, 392, 24, &theirs[0], &theirs[1], &theirs[2], onLeft);

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (ours[i].getBounds(), theirs[i].getBounds()) << i << (onLeft ? " left" : " right");
    }
}

TEST_P (V2Parity, TabShapesAndExtras)
{
    const juce::TabbedButtonBar::Orientation orientations[] = { juce::TabbedButtonBar::TabsAtTop, juce::TabbedButtonBar::TabsAtBottom,
                                                                juce::TabbedButtonBar::TabsAtLeft, juce::TabbedButtonBar::TabsAtRight };

    for (auto orientation : orientations)
    {
        juce::TabbedButtonBar bar (orientation);
        bar.addTab ("Score", lf().toolbarColour, -1);
        bar.addTab ("Mixer", lf().windowBackgroundColour, -1);
        bar.setCurrentTabIndex (1, false);
        bar.setSize (bar.isVertical() ? 30 : 300, bar.isVertical() ? 300 : 30);

        for (int i = 0; i < 2; ++i)
        {
            auto& button = *bar.getTabButton (i);

            juce::Path ours, theirs;
            lf().createTabButtonShape (button, ours, false, false);
            reference.createTabButtonShape (button, theirs, false, false);
            EXPECT_EQ (ours.getBounds(), theirs.getBounds());

            expectSamePictures (button.getWidth() + 8, button.getHeight() + 8, [&] (juce::Graphics& g, juce::LookAndFeel& laf)
            {
                g.setOrigin (4, 4);
                laf.fillTabButtonShape (button, g, ours, false, false);
            });

            for (auto placement : { juce::TabBarButton::beforeText, juce::TabBarButton::afterText })
            {
                auto* extra = new juce::Label();
                extra->setSize (12, 14);
                button.setExtraComponent (extra, placement);

                auto oursArea = button.getLocalBounds(), theirsArea = button.getLocalBounds();
                EXPECT_EQ (lf().getTabButtonExtraComponentBounds (button, oursArea, *extra),
                           reference.getTabButtonExtraComponentBounds (button, theirsArea, *extra));
                EXPECT_EQ (oursArea, theirsArea);
            }
        }
    }

    // The extras button looks like V2's; only its name is left empty.
    std::unique_ptr<juce::Button> ours (lf().createTabBarExtrasButton());
    std::unique_ptr<juce::Button> theirs (reference.createTabBarExtrasButton());
    EXPECT_TRUE (ours->getName().isEmpty());

    for (auto* b : { ours.get(), theirs.get() })
        b->setSize (28, 28);

    const auto oursPicture = renderComponent (*ours, juce::Colours::grey);
    const auto theirsPicture = renderComponent (*theirs, juce::Colours::grey);
    EXPECT_EQ (compareImages (oursPicture, theirsPicture, 2).differingPixels, 0);
}

TEST_P (V2Parity, ImageButtons)
{
    juce::Image image (juce::Image::ARGB, 16, 12, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xc0208040));
        g.fillEllipse (1.0f, 1.0f, 14.0f, 10.0f);
    }

    juce::ImageButton button;
    button.setSize (40, 30);

    for (bool enabled : { true, false })
    {
        button.setEnabled (enabled);

        for (auto overlay : { juce::Colour(), juce::Colour (0x80ff0000), juce::Colour (0xff0000ff) })
        {
            expectSamePictures (40, 30, [&] (juce::Graphics& g, juce::LookAndFeel& laf)
            {
                laf.drawImageButton (g, &image, 2, 3, 36, 24, overlay, 0.8f, button);
            });
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Themes, V2Parity, ::testing::Bool(),
                          [] (const auto& info) { return std::string (themeName (info.param)); });
