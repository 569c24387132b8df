#include <gtest/gtest.h>

#include "MeterTestSupport.h"
#include "dsp/gui/GainLevelMeter.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

using cmn::GainLevelMeter;
using pvl::test::meters::FakeWatcher;
using pvl::test::meters::runMessageLoop;
namespace ui = pvl::test::ui;

namespace
{
    struct GainListener final : public cmn::LevelWatcher::MeterCompBase::Listener
    {
        void gainChanged (cmn::LevelWatcher::MeterCompBase*, float db) override  { changes.push_back (db); }
        void gainDragStarted (cmn::LevelWatcher::MeterCompBase*, float db) override { starts.push_back (db); }
        void gainDragEnded (cmn::LevelWatcher::MeterCompBase*, float a, float b) override { ends.push_back ({ a, b }); }

        std::vector<float> changes, starts;
        std::vector<std::pair<float, float>> ends;
    };


    /** A meter as the preset editor builds it: bound, listened to, shown in a window. */
    struct ShownMeter
    {
        explicit ShownMeter (int width = 60, int height = 300)
        {
            meter.setLevelWatcher (&watcher);
            meter.addListener (&listener);
            meter.setGain (0.0f, false);
            holder.addAndMakeVisible (meter);
            holder.setBounds (0, 0, width + 20, height + 20);
            meter.setBounds (10, 10, width, height);
            window = std::make_unique<ui::TestWindow> (holder, width + 20, height + 20);
            holder.setBounds (0, 0, width + 20, height + 20);
        }

        FakeWatcher watcher { "Output", 2 };
        GainLevelMeter meter { 2, 6.0, -40.0, -100.0 };
        GainListener listener;
        juce::Component holder;
        std::unique_ptr<ui::TestWindow> window;
    };
}

TEST (GainLevelMeterScale, MarksFitTheLabelSpacing)
{
    struct Case { double length; std::vector<double> marks; };
    const Case cases[] = {
        { 300.0, { 6, 3, 0, -6, -12, -24, -48, -100 } },
        { 200.0, { 6, 3, 0, -6, -12, -24, -100 } },
        { 100.0, { 6, 0, -6, -12, -24, -100 } },
        { 40.0,  { 6, 0, -100 } },
    };

    for (const auto& c : cases)
    {
        const auto marks = GainLevelMeter::computeMarks (6.0, -100.0, 14.0, c.length);
        EXPECT_EQ (std::vector<double> (marks.begin(), marks.end()), c.marks) << c.length;
    }

    // The positions on a 300-pixel scale.
    GainLevelMeter meter (2, 6.0, -40.0, -100.0);
    const std::pair<double, double> positions[] = { { 6, 300 }, { 3, 258.2 }, { 0, 222.2 }, { -6, 164.6 },
                                                    { -12, 122.0 }, { -24, 66.9 }, { -48, 20.2 }, { -100, 0 } };

    for (const auto& [db, position] : positions)
        EXPECT_NEAR (300.0 * meter.dbToFactor (db), position, 0.05) << db;

    const std::pair<double, const char*> labels[] = { { 6, "+6" }, { 0, "+0" }, { -12, "-12" }, { -100, "-inf" } };

    for (const auto& [db, text] : labels)
        EXPECT_EQ (GainLevelMeter::markText (db, -100.0), text);
}

TEST (GainLevelMeterFader, SnapsToTenthsWithADetentAtZeroAndNamesItsValues)
{
    ShownMeter shown;
    auto& meter = shown.meter;
    auto* fader = meter.getVolumeSlider();
    ASSERT_NE (fader, nullptr);

    struct Case { double attemptedDb; double snappedDb; const char* text; };
    const Case cases[] = {
        { 0.14,   0.0,   "0 dB" },
        { -0.149, 0.0,   "0 dB" },
        { 0.16,   0.2,   "+0.2 dB" },
        { 3.46,   3.5,   "+3.5 dB" },
        { -12.03, -12.0, "-12.0 dB" },
        { -120.0, -100.0, "-inf" },
    };

    for (const auto& c : cases)
    {
        const auto snapped = fader->snapValue (meter.dbToFactor (c.attemptedDb), juce::Slider::absoluteDrag);
        EXPECT_NEAR (meter.factorToDb (snapped), c.snappedDb, 1e-4) << c.attemptedDb;
        EXPECT_EQ (fader->getTextFromValue (snapped), c.text) << c.attemptedDb;
    }

    EXPECT_EQ (fader->snapValue (meter.dbToFactor (0.1), juce::Slider::absoluteDrag), meter.dbToFactor (0.0));
}

TEST (GainLevelMeterFader, DraggingDoubleClickingAndSettingTheGain)
{
    ShownMeter shown;
    auto& meter = shown.meter;
    auto& listener = shown.listener;
    auto& fader = *meter.getVolumeSlider();
    ASSERT_TRUE (fader.isVisible());

    // A drag that ends near 0 dB lands exactly on it.
    const auto thumb = fader.getThumbBounds().getCentre().toInt();
    const auto zeroY = juce::roundToInt (fader.getPositionOfValue (meter.dbToFactor (0.0)));
    // (pressing at a new point with the button held is a drag)
    ui::mouse::moveTo (fader, thumb);
    ui::mouse::press (fader, thumb);
    ui::mouse::press (fader, { thumb.x, zeroY + 40 });
    ui::mouse::press (fader, { thumb.x, zeroY + 1 });
    ui::mouse::release (fader, { thumb.x, zeroY + 1 });
    ASSERT_EQ (listener.ends.size(), 1u);
    EXPECT_EQ (listener.ends[0].second, 0.0f);
    EXPECT_EQ (meter.getGain(), 0.0);

    // Every value the drag passed through is a multiple of 0.1 dB.
    for (const auto db : listener.changes)
        EXPECT_NEAR (db * 10.0f, std::round (db * 10.0f), 1e-3f) << db;

    // Down to the bottom: "-inf" and −100 for the listeners (pressed away from the last press,
    // which would make a double-click).
    ui::mouse::moveTo (fader, { thumb.x, zeroY + 30 });
    ui::mouse::press (fader, { thumb.x, zeroY + 30 });
    ui::mouse::press (fader, { thumb.x, zeroY + 60 });
    ui::mouse::press (fader, { thumb.x, fader.getHeight() - 1 });
    ui::mouse::release (fader, { thumb.x, fader.getHeight() - 1 });
    ASSERT_EQ (listener.ends.size(), 2u);
    EXPECT_EQ (listener.ends[1].second, -100.0f);
    EXPECT_EQ (fader.getTextFromValue (fader.getValue()), "-inf");

    // Double-click away from 0 dB: 0 dB, and one gainChanged later on the message thread.
    ui::mouse::click (fader, { thumb.x, fader.getHeight() - 30 });
    EXPECT_LT (meter.getGain(), -20.0);
    const juce::Point<float> where ((float) thumb.x, (float) fader.getHeight() - 30.0f);
    const auto now = juce::Time::getCurrentTime();
    fader.mouseDoubleClick ({ juce::Desktop::getInstance().getMainMouseSource(), where, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              &fader, &fader, now, where, now, 2, false });
    EXPECT_EQ (meter.getGain(), 0.0);
    const auto before = listener.changes.size();
    runMessageLoop();
    ASSERT_EQ (listener.changes.size(), before + 1);
    EXPECT_EQ (listener.changes.back(), 0.0f);
    listener.changes.clear();

    // At 0 dB, and to the same tenth of a dB, nothing changes and nothing is sent.
    meter.setGain (0.04f, true);
    runMessageLoop();
    EXPECT_TRUE (listener.changes.empty());
    meter.setGain (-6.0f, true);
    meter.setGain (-6.02f, true);
    runMessageLoop();
    EXPECT_EQ (listener.changes.size(), 1u);
    EXPECT_NEAR (meter.getGain(), -6.0, 1e-4);
}

TEST (GainLevelMeterLayout, ThumbSizesAndTheSmallestHeights)
{
    ui::useTheme (false);
    const auto vUnit = ui::theme (false).lineHeight;

    ShownMeter shown (60, 300);
    auto& meter = shown.meter;
    EXPECT_FLOAT_EQ (meter.getThumbWidth(), 18.0f);
    EXPECT_FLOAT_EQ (meter.getThumbHeight(), 36.0f);
    EXPECT_FALSE (meter.getScaleArea().isEmpty());
    EXPECT_EQ (meter.getScaleArea().getHeight(), 300 - 36);
    EXPECT_EQ (meter.getBarArea().getY(), meter.getScaleArea().getY());

    // Below 1.7 vertical units: neither fader nor bars; exactly at it: bars without fader.
    const auto minimum = juce::roundToInt (1.7 * vUnit);
    meter.setSize (60, minimum - 1);
    EXPECT_FALSE (meter.getVolumeSlider()->isVisible());
    EXPECT_FALSE (meter.getBarComponent().isVisible());
    meter.setSize (60, minimum);
    EXPECT_FALSE (meter.getVolumeSlider()->isVisible());
    EXPECT_TRUE (meter.getBarComponent().isVisible());
    meter.setSize (60, minimum + 1);
    EXPECT_TRUE (meter.getVolumeSlider()->isVisible());

    meter.setGainVisible (false);
    EXPECT_FALSE (meter.getVolumeSlider()->isVisible());
}

// Levels of 0.004 (nothing lit), 0.5, 1.0 and a clipped channel, in both themes.
TEST (GainLevelMeterPictures, LevelsInBothThemes)
{
    for (const bool dark : { false, true })
    {
        ui::useTheme (dark);
        auto& lf = ui::theme (dark);

        juce::Component sheet;
        FakeWatcher quiet ("Quiet", 2), loud ("Loud", 2);
        quiet.set (0, 0.004);
        quiet.set (1, 0.5);
        loud.set (0, 1.0);
        loud.set (1, 1.05, true);

        GainLevelMeter a (2, 6.0, -40.0, -100.0), b (2, 6.0, -40.0, -100.0);
        GainListener listener;
        int x = 5;
        GainLevelMeter* meters[] = { &a, &b };
        FakeWatcher* watchers[] = { &quiet, &loud };

        for (int i = 0; i < 2; ++i)
        {
            auto& meter = *meters[i];
            meter.setLevelWatcher (watchers[i]);
            meter.addListener (&listener);
            meter.setGain (i == 0 ? -12.0f : 0.0f, false);
            sheet.addAndMakeVisible (meter);
            meter.setBounds (x, 5, 70, 260);
            x += 80;
        }

        ui::TestWindow window (sheet, 170, 270);
        sheet.setBounds (0, 0, 170, 270);
        a.timerCallback();
        b.timerCallback();

        EXPECT_TRUE (pvl::test::meters::matchesGolden (ui::renderComponent (sheet, lf.windowBackgroundColour),
                                                       juce::String ("gainlevelmeter_") + ui::themeName (dark)));
    }

    ui::useTheme (false);
}
