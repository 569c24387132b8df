#include <gtest/gtest.h>

#include "MeterTestSupport.h"
#include "dsp/gui/MeterComp.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

using cmn::LevelWatcher;
using pvl::test::meters::FakeWatcher;
using pvl::test::meters::runMessageLoop;
namespace ui = pvl::test::ui;

namespace
{
    /** Counts the repaints the poll asks for. */
    struct CountingMeter final : public LevelWatcher::MeterComp
    {
        CountingMeter() : LevelWatcher::MeterComp (juce::Colours::transparentBlack, 6.0, -40.0, -100.0, 2) {}
        void repaintMeter() override    { ++repaints; LevelWatcher::MeterComp::repaintMeter(); }
        int repaints = 0;
    };

    struct RecordingListener final : public LevelWatcher::MeterCompBase::Listener
    {
        void gainChanged (LevelWatcher::MeterCompBase*, float db) override  { changes.push_back (db); }
        void gainDragStarted (LevelWatcher::MeterCompBase*, float db) override { starts.push_back (db); }
        void gainDragEnded (LevelWatcher::MeterCompBase*, float a, float b) override { ends.push_back ({ a, b }); }
        void meterClicked (LevelWatcher::MeterCompBase*, const juce::MouseEvent&) override { ++clicks; }

        std::vector<float> changes, starts;
        std::vector<std::pair<float, float>> ends;
        int clicks = 0;
    };

}

struct MeterCompFixture : public ::testing::Test
{
    void SetUp() override   { ui::useTheme (false); }
    void TearDown() override { ui::useTheme (false); }
};

TEST_F (MeterCompFixture, BarsFitTheShapeAndTheGainControl)
{
    auto& lf = ui::theme (false);
    const int vUnit = juce::roundToInt (0.3 * lf.lineHeight), hUnit = juce::roundToInt (0.4 * lf.charWidth);

    FakeWatcher watcher ("Level", 2);
    auto meter = watcher.createMeterComp (juce::Colours::white, 6.0, -40.0, -100.0);
    EXPECT_FALSE (meter->getWantsKeyboardFocus());
    EXPECT_EQ (meter->getHorizontalSlider().getName(), "Level");   // the watcher's name as caption

    // Without listeners: horizontal bars inset by the vertical unit, no slider.
    meter->setBounds (0, 0, 100, 20);
    EXPECT_EQ (meter->getBarArea(), juce::Rectangle<int> (0, vUnit, 100, 20 - 2 * vUnit).reduced (1));
    EXPECT_FALSE (meter->getHorizontalSlider().isVisible());
    EXPECT_TRUE (meter->getTooltip().isEmpty());

    // Listening shows the horizontal slider over it; the bars lose half a thumb at each end.
    RecordingListener listener;
    meter->addListener (&listener);
    EXPECT_TRUE (meter->isGainVisible());
    EXPECT_TRUE (meter->getHorizontalSlider().isVisible());
    EXPECT_FALSE (meter->getVerticalSlider().isVisible());
    EXPECT_EQ (meter->getHorizontalSlider().getBounds(), meter->getLocalBounds());
    auto& h = meter->getHorizontalSlider();
    const int d = juce::roundToInt (h.thumbSize (h));
    ASSERT_GT (d, 0);
    const auto bars = meter->getBarArea();
    EXPECT_EQ (bars.getX(), d / 2 + 1);
    EXPECT_EQ (bars.getRight(), 100 - d / 2 - 1);
    EXPECT_EQ (meter->getTooltip(), h.getTextFromValue (h.getValue()));

    // Exactly square counts as vertical.
    meter->setBounds (0, 0, 40, 40);
    EXPECT_TRUE (meter->getVerticalSlider().isVisible());
    EXPECT_FALSE (meter->getHorizontalSlider().isVisible());

    // A narrow vertical meter without gain control keeps the horizontal unit at both sides.
    FakeWatcher other ("Other", 1);
    auto plain = other.createMeterComp (juce::Colours::white, 6.0, -40.0, -100.0);
    plain->setBounds (0, 0, 2 * hUnit + 20, 120);
    EXPECT_EQ (plain->getBarArea(), juce::Rectangle<int> (hUnit, 0, 20, 120).reduced (1));
}

TEST_F (MeterCompFixture, PollRepaintsOnlyRealChangesAndStopsWhenHidden)
{
    FakeWatcher watcher ("Level", 2);
    juce::Component parent;
    CountingMeter meter;
    parent.addAndMakeVisible (meter);
    meter.setBounds (0, 0, 30, 100);
    ui::TestWindow window (parent, 60, 120);
    parent.setBounds (0, 0, 60, 120);

    meter.setLevelWatcher (&watcher);
    EXPECT_TRUE (meter.isTimerRunning());
    watcher.set (0, 0.5);
    meter.timerCallback();
    ASSERT_EQ (meter.getCache().size(), 2u);
    EXPECT_EQ (meter.getCache()[0].level, 0.5);

    struct Step { double level; bool clipped; bool repaints; };
    const Step steps[] = {
        { 0.504, false, false },
        { 0.506, false, true },
        { 0.506, true,  true },    // the clip flag alone
        { 0.506, true,  false },
    };

    for (const auto& s : steps)
    {
        const auto before = meter.repaints;
        watcher.set (0, s.level, s.clipped);
        meter.timerCallback();
        EXPECT_EQ (meter.repaints > before, s.repaints) << s.level << " " << s.clipped;
    }

    // Hidden: the next tick stops the poll; shown and painted, it polls again from an empty cache.
    parent.setVisible (false);
    meter.timerCallback();
    EXPECT_FALSE (meter.isTimerRunning());
    EXPECT_TRUE (meter.getCache().empty());
    parent.setVisible (true);
    ui::renderComponent (meter, juce::Colours::white);
    EXPECT_TRUE (meter.isTimerRunning());
    meter.setLevelWatcher (nullptr);
    EXPECT_FALSE (meter.isTimerRunning());
}

TEST_F (MeterCompFixture, BindingStartsAndStopsTheWatchers)
{
    FakeWatcher first ("First", 2), second ("Second", 2);
    auto meter = first.createMeterComp ({}, 6.0, -40.0, -100.0);
    auto another = first.createMeterComp ({}, 6.0, -40.0, -100.0);
    EXPECT_TRUE (first.isWatching());
    EXPECT_EQ (first.starts, 1);

    meter->setLevelWatcher (&second);
    EXPECT_TRUE (first.isWatching());    // still watched by the other meter
    EXPECT_TRUE (second.isWatching());
    EXPECT_EQ (meter->getHorizontalSlider().getName(), "Second");

    another->setLevelWatcher (&second);
    EXPECT_FALSE (first.isWatching());
    EXPECT_EQ (first.stops, 1);
    EXPECT_EQ (second.starts, 1);

    // A watcher destroyed under its meters leaves them unbound.
    {
        FakeWatcher third ("Third", 1);
        meter->setLevelWatcher (&third);
        another->setLevelWatcher (&third);
        EXPECT_FALSE (second.isWatching());
    }

    EXPECT_EQ (meter->getLevelWatcher(), nullptr);
    EXPECT_EQ (another->getLevelWatcher(), nullptr);
    EXPECT_TRUE (meter->getHorizontalSlider().getName().isEmpty());
}

TEST_F (MeterCompFixture, GainNotificationsReachEachListenerOnce)
{
    FakeWatcher watcher ("Level", 2);
    auto meter = watcher.createMeterComp ({}, 6.0, -40.0, -100.0);
    meter->setBounds (0, 0, 120, 24);
    RecordingListener a, b;
    meter->addListener (&a);
    meter->addListener (&b);
    meter->addListener (&a);
    meter->addListener (&b);

    // setGain with notify: later, on the message thread, not during the call.
    meter->setGain (-6.0f, true);
    EXPECT_TRUE (a.changes.empty());
    EXPECT_NEAR (meter->getGain(), -6.0, 1e-4);
    runMessageLoop();
    ASSERT_EQ (a.changes.size(), 1u);
    ASSERT_EQ (b.changes.size(), 1u);
    EXPECT_NEAR (a.changes[0], -6.0f, 1e-4f);

    // The value shown to 0.1 dB changes nothing and sends nothing.
    meter->setGain (-6.04f, true);
    runMessageLoop();
    EXPECT_EQ (a.changes.size(), 1u);

    // A notification whose meter is gone is dropped.
    meter->setGain (-12.0f, true);
    meter.reset();
    runMessageLoop();
    EXPECT_EQ (a.changes.size(), 1u);
}

TEST_F (MeterCompFixture, DraggingTheSliderAndClickingReachTheListeners)
{
    FakeWatcher watcher ("Level", 2);
    auto meter = watcher.createMeterComp (juce::Colours::white, 6.0, -40.0, -100.0);
    ui::TestWindow window (*meter, 200, 30);
    meter->setBounds (0, 0, 200, 30);
    RecordingListener listener;
    meter->addListener (&listener);
    meter->setGain (0.0f, false);
    auto& slider = meter->getHorizontalSlider();

    const auto start = slider.getLocalBounds().getCentre();
    ui::mouse::moveTo (slider, start);
    ui::mouse::press (slider, start);
    ui::mouse::press (slider, start.translated (-20, 0));   // a press elsewhere with the button held drags
    ui::mouse::press (slider, start.translated (-40, 0));
    ui::mouse::release (slider, start.translated (-40, 0));
    runMessageLoop();

    ASSERT_EQ (listener.starts.size(), 1u);
    ASSERT_EQ (listener.ends.size(), 1u);
    ASSERT_FALSE (listener.changes.empty());
    EXPECT_EQ (listener.ends[0].second, listener.changes.back());
    EXPECT_LT (listener.ends[0].second, listener.ends[0].first);
    EXPECT_EQ (listener.clicks, 0);   // the slider took the press

    // A press on a meter without gain control is a click, delivered later.
    FakeWatcher other ("Other", 1);
    auto plain = other.createMeterComp (juce::Colours::white, 6.0, -40.0, -100.0);
    ui::TestWindow plainWindow (*plain, 100, 20);
    plain->setBounds (0, 0, 100, 20);
    RecordingListener clicks;
    plain->addListener (&clicks);
    plain->setGainVisible (false);
    ui::mouse::click (*plain, { 50, 10 });
    EXPECT_EQ (clicks.clicks, 0);
    runMessageLoop();
    EXPECT_EQ (clicks.clicks, 1);
}

// Both shapes, with and without the gain control, in both themes; the second channel clipped.
TEST_F (MeterCompFixture, Pictures)
{
    for (const bool dark : { false, true })
    {
        ui::useTheme (dark);
        auto& lf = ui::theme (dark);
        FakeWatcher watcher ("Level", 2);
        watcher.set (0, 0.3);
        watcher.set (1, 0.9, true);
        RecordingListener listener;

        juce::Component sheet;
        sheet.setBounds (0, 0, 300, 150);
        std::vector<std::unique_ptr<LevelWatcher::MeterComp>> meters;
        const juce::Rectangle<int> places[] = { { 5, 5, 130, 24 }, { 5, 40, 130, 24 }, { 150, 5, 30, 140 }, { 200, 5, 30, 140 } };

        for (int i = 0; i < 4; ++i)
        {
            meters.push_back (watcher.createMeterComp (lf.windowBackgroundColour, 6.0, -40.0, -100.0));
            auto& meter = *meters.back();
            meter.setBackgroundColour (lf.editorBackgroundColour);
            sheet.addAndMakeVisible (meter);
            meter.setBounds (places[i]);

            if (i % 2 == 1)
            {
                meter.addListener (&listener);
                meter.setGain (0.0f, false);
            }
        }

        ui::TestWindow window (sheet, 300, 150);
        sheet.setBounds (0, 0, 300, 150);

        for (auto& meter : meters)
            meter->timerCallback();

        EXPECT_TRUE (pvl::test::meters::matchesGolden (ui::renderComponent (sheet, lf.windowBackgroundColour),
                                                       juce::String ("metercomp_") + ui::themeName (dark)));
    }
}
