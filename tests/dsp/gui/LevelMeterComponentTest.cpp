#include <gtest/gtest.h>

#include "MeterTestSupport.h"
#include "dsp/gui/LevelMeterComponent.h"
#include "platform/Clock.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

namespace ui = pvl::test::ui;

TEST (LevelMeterComponent, ClipMarkHoldsThreeSecondsAndHiddenStateIsCleared)
{
    ui::useTheme (false);
    plat::ManualClock clock;
    const plat::ScopedClock scoped (clock);

    pvl::LevelMeter meter;
    meter.setActive (false);

    {
        pvl::LevelMeterComponent component (meter);
        EXPECT_TRUE (meter.isActive());
        EXPECT_TRUE (component.isTimerRunning());
        bool self = true, children = true;
        component.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children);
        ui::TestWindow window (component, 100, 80);
        component.setBounds (0, 0, 100, 80);

        // One channel in 100 pixels: the bar at x = 44.
        EXPECT_EQ (component.getBarBounds (0, 1), juce::Rectangle<int> (44, 0, 12, 80));

        const float peak = 0.995f;
        meter.process (&peak, 1);
        component.timerCallback();
        ASSERT_EQ (component.getEntries().size(), 1u);
        EXPECT_TRUE (component.getEntries()[0].clip);

        // The level falls at once; the mark stays until 3000 ms after the poll that saw it.
        std::vector<float> silence (20000, 0.0f);
        meter.process (silence.data(), (int) silence.size());

        struct Step { double advanceMs; bool clip; };
        const Step steps[] = { { 1000, true }, { 1999, true }, { 1, false } };

        for (const auto& s : steps)
        {
            clock.advance (s.advanceMs);
            component.timerCallback();
            EXPECT_EQ (component.getEntries()[0].clip, s.clip) << s.advanceMs;
        }

        EXPECT_LT (component.getEntries()[0].level, 0.99);

        // Hidden, it keeps no stale state.
        meter.process (&peak, 1);
        component.timerCallback();
        component.setVisible (false);
        component.timerCallback();
        EXPECT_EQ (component.getEntries()[0].level, 0.0);
        EXPECT_FALSE (component.getEntries()[0].clip);
    }

    EXPECT_FALSE (meter.isActive());
}

TEST (LevelMeterComponent, Pictures)
{
    plat::ManualClock clock;
    const plat::ScopedClock scoped (clock);

    for (const bool dark : { false, true })
    {
        ui::useTheme (dark);
        auto& lf = ui::theme (dark);

        pvl::LevelMeter quiet, loud;
        juce::Component sheet;
        pvl::LevelMeterComponent a (quiet), b (loud);
        sheet.addAndMakeVisible (a);
        sheet.addAndMakeVisible (b);
        a.setBounds (0, 0, 40, 100);
        b.setBounds (40, 0, 40, 100);
        ui::TestWindow window (sheet, 80, 100);
        sheet.setBounds (0, 0, 80, 100);

        const float half = 0.4f, full = 1.0f;
        quiet.process (&half, 1);
        loud.process (&full, 1);
        a.timerCallback();
        b.timerCallback();

        EXPECT_TRUE (pvl::test::meters::matchesGolden (ui::renderComponent (sheet, lf.windowBackgroundColour),
                                                       juce::String ("levelmetercomponent_") + ui::themeName (dark)));
    }

    ui::useTheme (false);
}
