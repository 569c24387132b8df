// The kit's two hot paths against their JUCE peers in the same run:
// - the transport's "88:88" read-out drawn by the seven-segment digits against JUCE's drawText of
//   the same characters in DejaVu Sans at the same height (the read-out redraws every frame; the
//   digits should be at least as fast, aiming at 1.5x). A font's height is its line's, and
//   DejaVu's digits take about 0.63 of it, so the pair is run twice: with the font as high as the
//   read-out (its digits smaller than ours), and with DejaVu's digits as high as ours, both drawn
//   on a panel large enough for the text;
// - a 60-item toolbar laid out at 100 lengths against juce::Toolbar with the same item sizes.

#include <benchmark/benchmark.h>

#include "ui/AppToolbar.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/IndicatorDigit.h"

namespace
{
    constexpr int readOutWidth = 160, readOutHeight = 40;
    constexpr int numToolbarItems = 60;
    constexpr int toolbarThickness = 32;

    /** Item lengths along the bar: icon buttons, wider controls, and spacers between them. */
    int itemLength (int i)
    {
        return 24 + (i * 7) % 5 * 12;
    }

    //==============================================================================
    void drawDigitsReadOut (benchmark::State& state)
    {
        cmn::IndicatorMaskedDigits readOut ("--:--", 0.3f, -5.0f);
        const auto area = readOut.measure ({ 0, 0, readOutWidth, readOutHeight });
        juce::Image image (juce::Image::ARGB, readOutWidth, readOutHeight, true);
        const std::vector<int> values { 8, 8, 8, 8 };

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            readOut.drawDigits (g, area, juce::Colours::white, values, {});
        }

        state.counters["height"] = (double) readOut.getDigitHeight();
    }

    void drawTextReadOut (benchmark::State& state)
    {
        cmn::IndicatorMaskedDigits readOut ("--:--", 0.3f, -5.0f);
        const auto area = readOut.measure ({ 0, 0, readOutWidth, readOutHeight });
        juce::Image image (juce::Image::ARGB, readOutWidth, readOutHeight, true);
        const juce::Font font ("DejaVu Sans", readOut.getDigitHeight(), juce::Font::plain);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText ("88:88", area, juce::Justification::centred, false);
        }

        state.counters["height"] = (double) font.getHeight();
    }

    //==============================================================================
    constexpr int panelWidth = 256, panelHeight = 64;

    /** DejaVu Sans at the height whose '8' is as tall as the given digit height. */
    juce::Font fontWithDigitHeight (float digitHeight)
    {
        const juce::Font font ("DejaVu Sans", digitHeight, juce::Font::plain);
        juce::GlyphArrangement eight;
        eight.addLineOfText (font, "8", 0.0f, 0.0f);
        juce::Path outline;
        eight.createPath (outline);
        return font.withHeight (digitHeight * digitHeight / outline.getBounds().getHeight());
    }

    void drawDigitsReadOutOnPanel (benchmark::State& state)
    {
        cmn::IndicatorMaskedDigits readOut ("--:--", 0.3f, -5.0f);
        const auto area = readOut.measure ({ 0, 0, readOutWidth, readOutHeight });
        juce::Image image (juce::Image::ARGB, panelWidth, panelHeight, true);
        const std::vector<int> values { 8, 8, 8, 8 };

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            readOut.drawDigits (g, area, juce::Colours::white, values, {});
        }

        state.counters["digitHeight"] = (double) readOut.getDigitHeight();
    }

    void drawTextReadOutOfSameDigitHeight (benchmark::State& state)
    {
        cmn::IndicatorMaskedDigits readOut ("--:--", 0.3f, -5.0f);
        readOut.measure ({ 0, 0, readOutWidth, readOutHeight });
        juce::Image image (juce::Image::ARGB, panelWidth, panelHeight, true);
        const auto font = fontWithDigitHeight (readOut.getDigitHeight());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText ("88:88", image.getBounds(), juce::Justification::centred, false);
        }

        state.counters["fontHeight"] = (double) font.getHeight();
    }

    //==============================================================================
    void layOutAppToolbar (benchmark::State& state)
    {
        cmn::AppToolbar bar;
        bar.setSize (100, toolbarThickness);

        for (int i = 0; i < numToolbarItems; ++i)
        {
            if (i % 10 == 9)
            {
                bar.addSeparator();
                continue;
            }

            auto* item = new juce::Component();
            item->setSize (itemLength (i), toolbarThickness - 4);
            bar.addItem (item, {});
        }

        for (auto _ : state)
            for (int length = 200; length < 2200; length += 20)
                bar.setSize (length, toolbarThickness);
    }

    /** A juce::Toolbar item of a fixed length. */
    class FixedItem : public juce::ToolbarItemComponent
    {
    public:
        FixedItem (int id, int l) : juce::ToolbarItemComponent (id, {}, false), length (l) {}

        bool getToolbarItemSizes (int, bool, int& preferred, int& minimum, int& maximum) override
        {
            preferred = minimum = maximum = length;
            return true;
        }

        void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
        void contentAreaChanged (const juce::Rectangle<int>&) override {}

    private:
        int length;
    };

    class FixedItems : public juce::ToolbarItemFactory
    {
    public:
        void getAllToolbarItemIds (juce::Array<int>& ids) override
        {
            for (int i = 1; i <= numToolbarItems; ++i)
                ids.add (i);
        }

        void getDefaultItemSet (juce::Array<int>& ids) override   { getAllToolbarItemIds (ids); }

        juce::ToolbarItemComponent* createItem (int id) override
        {
            return new FixedItem (id, itemLength (id - 1));
        }
    };

    void layOutJuceToolbar (benchmark::State& state)
    {
        FixedItems factory;
        juce::Toolbar bar;
        bar.setSize (100, toolbarThickness);

        for (int i = 0; i < numToolbarItems; ++i)
        {
            if (i % 10 == 9)
                bar.addItem (factory, juce::ToolbarItemFactory::separatorBarId);
            else
                bar.addItem (factory, i + 1);
        }

        for (auto _ : state)
            for (int length = 200; length < 2200; length += 20)
                bar.setSize (length, toolbarThickness);
    }
}

BENCHMARK (drawDigitsReadOut);
BENCHMARK (drawTextReadOut);
BENCHMARK (drawDigitsReadOutOnPanel);
BENCHMARK (drawTextReadOutOfSameDigitHeight);
BENCHMARK (layOutAppToolbar);
BENCHMARK (layOutJuceToolbar);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    cmn::getAppLookAndFeel();

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    return 0;
}
