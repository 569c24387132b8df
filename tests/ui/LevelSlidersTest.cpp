#include "UiDriver.h"
#include "UiTestSupport.h"

#include "support/TestHelpers.h"
#include "ui/GainSlider.h"
#include "ui/LinearVolumeSlider.h"
#include "ui/PanSlider.h"

#include <cmath>

using namespace pvl::test::ui;

namespace
{
    struct GainEvents : cmn::GainSlider::Listener
    {
        void gainSliderValueChanged (cmn::GainSlider*, float db) override           { changes.push_back (db); }
        void gainSliderDragStarted (cmn::GainSlider*, float db) override            { starts.push_back (db); }
        void gainSliderDragEnded (cmn::GainSlider*, float from, float to) override  { ends.push_back ({ from, to }); }

        std::vector<float> changes, starts;
        std::vector<std::pair<float, float>> ends;
    };

    struct PanEvents : cmn::PanSlider::Listener
    {
        void panSliderValueChanged (cmn::PanSlider*, float v) override    { changes.push_back (v); }
        std::vector<float> changes;
    };

    juce::MouseEvent makeEvent (juce::Component& c)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, now, {}, now, 2, false };
    }
}

TEST (GainSlider, ShowsLevelsOnTheNaturalLogarithmScale)
{
    const struct { double top, bottom, value; const char* text; } cases[] =
    {
        { 0.0, -100.0, 0.5, "-13.9 dB" },       // 20 ln 0.5, not 20 log10 0.5
        { 12.0, -100.0, 1.0, "+12.0 dB" },
        { 12.0, -100.0, std::exp (-0.6), "0 dB" },
        { 6.0, -100.0, std::exp (-0.3) * 1.004, "0 dB" },     // |level| < 0.1 reads 0
        { 0.0, -100.0, 1.0, "0 dB" },
        { 12.0, -100.0, std::exp ((3.5 - 12.0) * 0.05), "+3.5 dB" },
        { 12.0, -100.0, 0.0, "-inf" },
        { 12.0, -60.0, 0.0, "-60.0 dB" },
        { 0.0, -100.0, std::exp (-12.0 / 20.0), "-12.0 dB" },
    };

    for (const auto& tc : cases)
    {
        cmn::GainSlider slider (true, "gain", tc.top, -40.0, tc.bottom);
        EXPECT_EQ (slider.getTextFromValue (tc.value), tc.text) << "top " << tc.top << " value " << tc.value;
    }

    cmn::GainSlider twelve (false, "gain", 12.0, -40.0, -100.0);
    EXPECT_DOUBLE_EQ (twelve.getZeroDbValue(), std::exp (-0.6));
    EXPECT_NEAR (twelve.getZeroDbValue(), 0.5488, 1e-4);

    for (double db = -99.0; db <= 12.0; db += 0.37)
        EXPECT_NEAR (cmn::GainSlider::gainToDb (cmn::GainSlider::dbToGain (db, -100.0, 12.0), -100.0, 12.0), db, 1e-9);

    for (double v = 0.01; v <= 1.0; v += 0.0173)
        EXPECT_NEAR (cmn::GainSlider::dbToGain (cmn::GainSlider::gainToDb (v, -100.0, 12.0), -100.0, 12.0), v, 1e-12);

    EXPECT_EQ (cmn::GainSlider::gainToDb (0.0, -100.0, 12.0), -100.0);
    EXPECT_EQ (cmn::GainSlider::dbToGain (-100.0, -100.0, 12.0), 0.0);
}

TEST (GainSlider, SnapsToTenthsAndToExactlyZeroDb)
{
    cmn::GainSlider slider (true, "gain", 12.0, -40.0, -100.0);
    const auto drag = juce::Slider::DragMode::absoluteDrag;
    const auto zero = slider.getZeroDbValue();

    for (const double db : { 0.149, -0.149, 0.1, -0.05 })
        EXPECT_EQ (slider.snapValue (cmn::GainSlider::dbToGain (db, -100.0, 12.0), drag), zero) << db;

    EXPECT_NEAR (cmn::GainSlider::gainToDb (slider.snapValue (cmn::GainSlider::dbToGain (0.26, -100.0, 12.0), drag), -100.0, 12.0),
                 0.3, 1e-5);
    EXPECT_NEAR (cmn::GainSlider::gainToDb (slider.snapValue (cmn::GainSlider::dbToGain (-3.04, -100.0, 12.0), drag), -100.0, 12.0),
                 -3.0, 1e-5);
    EXPECT_EQ (slider.snapValue (0.0, drag), 0.0);
}

TEST (GainSlider, ADragEndingNearZeroDbLandsOnItExactly)
{
    useTheme (false);
    cmn::GainSlider slider (true, "gain", 12.0, -40.0, -100.0);
    slider.setSize (300, 20);
    GainEvents events;
    slider.addListener (&events);
    slider.addListener (&events);
    TestWindow window (slider, 300, 20);

    slider.setGainDb (-20.0f);
    const int from = (int) std::lround (slider.getPositionOfValue (slider.getValue()));
    const int to = (int) std::lround (slider.getPositionOfValue (slider.getZeroDbValue()));

    mouse::moveTo (slider, { from, 10 });
    mouse::press (slider, { from, 10 });
    mouse::press (slider, { (from + to) / 2, 10 });
    mouse::press (slider, { to, 10 });
    mouse::release (slider, { to, 10 });

    EXPECT_EQ (slider.getValue(), slider.getZeroDbValue());
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), "0 dB");
    ASSERT_EQ (events.starts.size(), 1u) << "a listener added twice hears once";
    EXPECT_NEAR (events.starts[0], -20.0f, 1e-4f);
    ASSERT_EQ (events.ends.size(), 1u);
    EXPECT_NEAR (events.ends[0].first, -20.0f, 1e-4f);
    EXPECT_NEAR (events.ends[0].second, 0.0f, 1e-5f);
    EXPECT_FALSE (events.changes.empty());
}

TEST (GainSlider, SetsLevelsQuietlyAndResetsToZeroDbOnceAsynchronouslyOnADoubleClick)
{
    cmn::GainSlider slider (false, "gain", 12.0, -40.0, -100.0);
    GainEvents events;
    slider.addListener (&events);
    slider.addListener (nullptr);

    slider.setGainDb (-150.0f);
    EXPECT_EQ (slider.getValue(), 0.0);
    EXPECT_EQ (slider.getGainDb(), -100.0f);
    slider.setGainDb (-6.0f);
    EXPECT_NEAR (slider.getGainDb(), -6.0f, 1e-4f);
    pvl::test::runMessageLoopFor (20);
    EXPECT_TRUE (events.changes.empty());

    slider.mouseDoubleClick (makeEvent (slider));
    EXPECT_NEAR (slider.getGainDb(), -6.0f, 1e-4f) << "nothing happens before the posted call runs";
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return ! events.changes.empty(); }, 5000));
    pvl::test::runMessageLoopFor (50);

    EXPECT_EQ (slider.getValue(), std::exp (-0.6));
    ASSERT_EQ (events.changes.size(), 1u);
    EXPECT_NEAR (events.changes[0], 0.0f, 1e-5f);

    // A slider deleted before the posted call runs is left alone.
    auto doomed = std::make_unique<cmn::GainSlider> (false, "gain", 12.0, -40.0, -100.0);
    doomed->mouseDoubleClick (makeEvent (*doomed));
    doomed.reset();
    pvl::test::runMessageLoopFor (20);

    cmn::GainSlider empty (true, "gain", -100.0, -40.0, -100.0);
    EXPECT_EQ (empty.getMaximum(), 0.0);
}

TEST (PanSlider, TextsSnappingAndQuietSetting)
{
    cmn::PanSlider pan;
    PanEvents events;
    pan.addListener (&events);

    EXPECT_EQ (pan.getTextFromValue (25.0), "Pan: +25 %");
    EXPECT_EQ (pan.getTextFromValue (-100.0), "Pan: -100 %");
    EXPECT_EQ (pan.getTextFromValue (0.0), "Pan: 0 %");

    pan.setPan (250.0f);
    EXPECT_EQ (pan.getPan(), 100.0f);
    pan.setPan (-7.0f);
    EXPECT_EQ (pan.getPan(), -7.0f);
    pvl::test::runMessageLoopFor (20);
    EXPECT_TRUE (events.changes.empty());

    const auto level = cmn::getAppLookAndFeel().progressColour;
    EXPECT_EQ (pan.getValueColour (true), level);
    EXPECT_EQ (pan.getValueColour (false), juce::Colour ((juce::uint8) (int) (level.getRed() * 0.8f),
                                                         (juce::uint8) (int) (level.getGreen() * 0.8f),
                                                         (juce::uint8) (int) (level.getBlue() * 0.8f), level.getAlpha()));
}

TEST (CenteredRotarySlider, TextsSnappingAndTheDoubleClickReset)
{
    cmn::CenteredRotarySlider knob (12.0, 1.0);
    knob.setTextValueSuffix (" st");
    EXPECT_EQ (knob.getTextFromValue (3.0), "+3 st");
    EXPECT_EQ (knob.getTextFromValue (0.2), "0 st");
    EXPECT_EQ (knob.getTextFromValue (-2.4), "-2 st");
    EXPECT_EQ (knob.getTextFromValue (2.5), "+2 st") << "halves go to even";

    const auto drag = juce::Slider::DragMode::absoluteDrag;
    EXPECT_EQ (knob.snapValue (2.6, drag), 3.0);
    EXPECT_EQ (knob.snapValue (-2.4, drag), -2.0);

    cmn::CenteredRotarySlider fine (1.0, 0.5);
    EXPECT_EQ (fine.snapValue (0.26, drag), 0.26);

    knob.setDoubleClickReturnValue (true, 5.0);
    knob.setValue (7.0);
    knob.mouseDoubleClick (makeEvent (knob));
    pvl::test::runMessageLoopFor (30);
    EXPECT_EQ (knob.getValue(), 0.0);

    juce::Component parent;
    parent.addChildComponent (knob);
    parent.setEnabled (false);
    knob.setValue (4.0);
    knob.mouseDoubleClick (makeEvent (knob));
    EXPECT_EQ (knob.getValue(), 0.0) << "reset even when disabled";
}
