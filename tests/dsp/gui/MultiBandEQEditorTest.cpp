#include <gtest/gtest.h>

#include "MeterTestSupport.h"
#include "dsp/DspTestHelpers.h"
#include "dsp/gui/EQFilterControl.h"
#include "dsp/gui/MultiBandEQEditor.h"
#include "dsp/gui/PopupDisplayComponent.h"
#include "support/PythonScript.h"
#include "support/TestHelpers.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

#include <cmath>

using cmn::MultiBandEQ;
using cmn::MultiBandEQEditor;
namespace ui = pvl::test::ui;

namespace
{
    /** An editor on a fresh ten-band equaliser, shown in a window. */
    struct ShownEditor
    {
        explicit ShownEditor (bool dark = false)
        {
            ui::useTheme (dark);
            eq = std::make_shared<MultiBandEQ> (10);
            editor = std::make_unique<MultiBandEQEditor> (eq);
            window = std::make_unique<ui::TestWindow> (*editor, editor->getWidth(), editor->getHeight());
            editor->setTopLeftPosition (0, 0);
        }

        ~ShownEditor()
        {
            window.reset();
            editor.reset();
        }

        MultiBandEQEditor::EQFilterControl& column (int band) const
        {
            return band < 0 ? editor->getGainControl() : editor->getBandControl (band);
        }

        /** The centre of a column's point, in the column's coordinates. */
        juce::Point<int> dotCentre (int band) const
        {
            return column (band).getDot().getBounds().getCentre();
        }

        /** Presses a column's point and drags it by the offsets, one step each, then lets go. */
        void drag (int band, std::initializer_list<juce::Point<int>> offsets) const
        {
            auto& c = column (band);
            const auto start = dotCentre (band);
            ui::mouse::moveTo (c, start);
            ui::mouse::press (c, start);

            for (const auto& o : offsets)
                ui::mouse::press (c, start + o);

            ui::mouse::release (c, start + *(offsets.end() - 1));
        }

        std::shared_ptr<MultiBandEQ> eq;
        std::unique_ptr<MultiBandEQEditor> editor;
        std::unique_ptr<ui::TestWindow> window;
    };

    /** A wheel step at a point of a component, delivered through its window. */
    void wheel (juce::Component& c, juce::Point<int> local, float deltaY)
    {
        auto* peer = c.getPeer();
        ASSERT_NE (peer, nullptr);
        ui::mouse::moveTo (c, local);
        static juce::int64 t = juce::Time::currentTimeMillis();
        t = juce::jmax (t + 100, juce::Time::currentTimeMillis());
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                peer->getComponent().getLocalPoint (&c, local.toFloat()), t, details);
    }

    int letterW()
    {
        return (int) std::ceil (cmn::getAppLookAndFeel().font.getStringWidthFloat ("W"));
    }
}

//==============================================================================
TEST (MultiBandEQEditor, SizeSelectorsToolbarAndScales)
{
    ShownEditor shown;
    auto& editor = *shown.editor;

    EXPECT_EQ (editor.getWidth(), 880 + 3 * letterW());
    EXPECT_EQ (editor.getHeight(), 400);
    ASSERT_EQ (editor.getNumBandControls(), 10);

    // Selector items: Peak, Band, None, L.Shelf, H.Shelf, L.Pass, H.Pass, Notch.
    const std::pair<int, const char*> items[] = { { 8, "Peak" }, { 3, "Band" }, { 5, "None" }, { 6, "L.Shelf" },
                                                  { 7, "H.Shelf" }, { 1, "L.Pass" }, { 2, "H.Pass" }, { 4, "Notch" } };
    auto& selector = editor.getTypeSelector (0);
    ASSERT_EQ (selector.getNumItems(), 8);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (selector.getItemId (i), items[i].first);
        EXPECT_EQ (selector.getItemText (i), items[i].second);
    }

    EXPECT_EQ (selector.getSelectedId(), 8);
    EXPECT_FALSE (selector.getWantsKeyboardFocus());
    EXPECT_EQ (selector.getTooltip(), "20.0-40.0 Hz, \r\nPeak filter, Q = 0.71");
    EXPECT_EQ (editor.getBandControl (0).getDot().getTooltip(), "30.0Hz, 0.0dB\r\nPeak filter, Q = 0.71");
    EXPECT_EQ (editor.getGainControl().getDot().getTooltip(), "0.0dB");

    // Toolbar buttons.
    EXPECT_EQ (editor.getResetButton().getTooltip(), "Reset EQ");
    EXPECT_EQ (editor.getPresetsButton().getTooltip(), "EQ Presets");
    EXPECT_EQ (editor.getEnableButton().getButtonText(), "Enable");
    EXPECT_EQ (editor.getEnableButton().getTooltip(), "Equalizer on/off");
    EXPECT_TRUE (editor.getEnableButton().getToggleState());

    // The columns' ranges give the labels 20Hz .. 10000Hz and 20000Hz at the right edge.
    const float lows[] = { 20, 40, 80, 160, 320, 640, 1250, 2500, 5000, 10000 };

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (editor.getBandControl (i).getLowFrequency(), lows[i]);

    EXPECT_EQ (editor.getBandControl (9).getHighFrequency(), 20000.0f);

    // The scale: +24 at the top, 0 dB on the fourth of seven grid lines, −24 at the bottom.
    const auto graph = editor.getGraphArea();
    EXPECT_FLOAT_EQ (editor.gainDbToY (24.0f), graph.getY());
    EXPECT_FLOAT_EQ (editor.gainDbToY (-24.0f), graph.getBottom());
    EXPECT_FLOAT_EQ (editor.gainDbToY (0.0f), graph.getY() + 4.0f * graph.getHeight() / 8.0f);
    EXPECT_NEAR (graph.getRight(), (float) editor.getBandControl (9).getRight(), 1.0f);

    // Each column is logarithmic over its own band; outside every column both scales give 0.
    for (int i = 0; i < 10; ++i)
    {
        const auto& c = editor.getBandControl (i);
        EXPECT_NEAR (editor.frequencyToX (c.getLowFrequency()), (float) c.getX(), 1e-3f) << i;
        const auto mid = std::sqrt (c.getLowFrequency() * c.getHighFrequency());
        EXPECT_NEAR (editor.frequencyToX (mid), (float) c.getX() + (float) c.getWidth() / 2.0f, 1e-2f) << i;
        EXPECT_NEAR (editor.xToFrequency (editor.frequencyToX (mid)), mid, mid * 1e-4f) << i;

        // The quarter lines lie inside the column, in order.
        ASSERT_EQ (c.gridLines.size(), 3u) << i;
        EXPECT_GT (c.gridLines[0], (float) c.getX());
        EXPECT_LT (c.gridLines[2], (float) c.getRight());
    }

    EXPECT_EQ (editor.frequencyToX (19.0f), 0.0f);
    EXPECT_EQ (editor.frequencyToX (20001.0f), 0.0f);
    EXPECT_EQ (editor.xToFrequency (2.0f), 0.0f);

    // The gain column sits right of the graph with its point's middle on 0 dB.
    auto& gain = editor.getGainControl();
    EXPECT_GT (gain.getX(), (int) graph.getRight());
    EXPECT_EQ (gain.getDot().getWidth(), gain.getWidth());
    EXPECT_NEAR ((float) (gain.getY() + gain.getDot().getBounds().getCentreY()), editor.gainDbToY (0.0f), 1.0f);
}

TEST (MultiBandEQEditor, ButtonsSelectorsAndNotifications)
{
    ShownEditor shown;
    auto& editor = *shown.editor;
    auto& eq = *shown.eq;

    // The on/off button drives the active flag; reset leaves it alone.
    editor.getEnableButton().triggerClick();
    pvl::test::runMessageLoopFor (20);
    EXPECT_FALSE (eq.isActive());

    eq.setBandFrequencyAndGain (3, 200.0, 6.0f);
    eq.setGainDb (-3.0f);
    editor.buttonClicked (&editor.getResetButton());
    EXPECT_FALSE (eq.isActive());
    EXPECT_EQ (eq.getBandFrequency (3), 240.0);
    EXPECT_NEAR (eq.getGainDb(), 0.0f, 1e-4f);
    EXPECT_EQ (editor.getNumBandControls(), 10);

    // Choosing a type: the band changes and the tooltip follows; choosing the same type again
    // changes nothing in the equaliser but still rebuilds the curves.
    auto& selector = editor.getTypeSelector (2);
    selector.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (eq.getBandType (2), 4);
    EXPECT_EQ (selector.getTooltip(), "80.0-160.0 Hz, \r\nNotch filter, Q = 0.71");
    editor.repaint();
    ui::renderComponent (editor, juce::Colours::black);
    EXPECT_FALSE (editor.getTotalCurve().isEmpty());
    editor.comboBoxChanged (&selector);
    EXPECT_TRUE (editor.getTotalCurve().isEmpty());
    EXPECT_EQ (eq.getBandType (2), 4);

    // A band of a type without gain shows its own curve raised by its gain; the total ignores it.
    eq.setBandFrequencyAndGain (2, 120.0, 6.0f);
    editor.setSelectedBand (2);
    EXPECT_NEAR (editor.getSelectedResponseDb (60.0) - editor.getTotalResponseDb (60.0), 6.0, 1e-3);

    // Edits made elsewhere move the points once the equaliser announces them.
    const auto before = editor.getBandControl (5).getDot().getBounds();
    eq.setBandFrequencyAndGain (5, 1100.0, 12.0f);
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return editor.getBandControl (5).getDot().getBounds() != before; }));
    EXPECT_LT (editor.getBandControl (5).getDot().getY(), before.getY());
    EXPECT_EQ (editor.getBandControl (5).getDot().getTooltip(), "1100.0Hz, 12.0dB\r\nPeak filter, Q = 0.71");

    // The mouse over the graph names the frequency and the total response; elsewhere nothing.
    const auto graph = editor.getGraphArea();
    const auto x = juce::roundToInt (editor.frequencyToX (1000.0f));
    ui::mouse::moveTo (editor, { x, juce::roundToInt (graph.getCentreY()) });
    EXPECT_TRUE (editor.getTooltip().startsWith (juce::String (editor.xToFrequency ((float) x), 1) + "Hz, "));
    EXPECT_TRUE (editor.getTooltip().endsWith ("dB"));
    ui::mouse::moveTo (editor, { x, 5 });
    EXPECT_EQ (editor.getTooltip(), "");
}

TEST (MultiBandEQEditor, ResponseEqualsScipyOfTheSavedForm)
{
    struct Band { int index; int type; double frequencyFactor; double q; float gainDb; };
    const std::vector<std::vector<Band>> bandSets = {
        { { 6, 1, 1.2, 0.7071, 0.0f }, { 1, 6, 1.4, 0.7071, 9.5f } },
        { { 3, 2, 1.5, 2.0, 0.0f }, { 8, 7, 1.2, 1.5, -12.0f } },
        { { 5, 3, 1.1, 0.5, 0.0f }, { 2, 8, 1.6, 12.0, 6.0f } },
        { { 7, 4, 1.3, 4.0, 0.0f }, { 4, 5, 1.0, 1.0, 0.0f } },
        { { 5, 8, 1.0, 3.0, 18.0f }, { 9, 8, 1.1, 0.2, -24.0f }, { 0, 6, 1.0, 0.15, 24.0f } },
        { { 4, 8, 1.9, 20.0, -24.0f }, { 7, 6, 1.5, 0.9, -6.0f }, { 9, 7, 1.01, 0.3, 15.0f } },
    };
    const double frequencies[] = { 35.0, 90.0, 150.0, 310.0, 470.0, 1000.0, 2100.0, 3800.0, 7000.0, 12500.0 };

    ui::useTheme (false);

    // Every case at both rates, written in the saved form; python gets them all at once.
    struct Case { double fs; std::shared_ptr<MultiBandEQ> eq; juce::String saved; };
    std::vector<Case> cases;
    juce::StringArray lines;

    for (const double fs : { 44100.0, 48000.0 })
    {
        for (const auto& set : bandSets)
        {
            auto eq = std::make_shared<MultiBandEQ> (10);
            eq->prepare (fs);

            for (const auto& b : set)
            {
                eq->setBandType (b.index, b.type);
                eq->setBandFrequencyAndGain (b.index, eq->getBandRange (b.index).getStart() * b.frequencyFactor, b.gainDb);
                eq->setBandQ (b.index, b.q);
            }

            juce::XmlElement parent ("state");
            eq->writeXml (parent);
            const auto saved = parent.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
            cases.push_back ({ fs, eq, saved });
            lines.add (juce::String (fs, 1) + "\t" + saved);
        }
    }

    juce::StringArray freqText;

    for (const auto f : frequencies)
        freqText.add (juce::String (f, 3));

    const juce::TemporaryFile input (".txt");
    ASSERT_TRUE (input.getFile().replaceWithText (lines.joinIntoString ("\n")));

    // The cookbook coefficients of every stored band, their responses multiplied; one line a case.
    const auto out = pvl::test::runPython (R"(
import sys, math
import xml.etree.ElementTree as ET
try:
    import numpy as np
    from scipy.signal import freqz
except ImportError:
    print('no scipy')
    sys.exit(0)
freqs = np.array([float(a) for a in sys.argv[2].split(',')])
for line in open(sys.argv[1]).read().splitlines():
    fs_text, xml = line.split('\t', 1)
    fs = float(fs_text)
    root = ET.fromstring(xml).find('eq_fx')
    h = np.ones(len(freqs), dtype=complex)
    for band in root.findall('band'):
        t = int(band.get('type')); f0 = float(band.get('freq')); q = float(band.get('q')); g = float(band.get('gain'))
        w = 2 * math.pi * f0 / fs; cw = math.cos(w); sw = math.sin(w); alpha = sw / (2 * q); A = math.sqrt(g)
        if t == 1: b = [(1-cw)/2, 1-cw, (1-cw)/2]; a = [1+alpha, -2*cw, 1-alpha]
        elif t == 2: b = [(1+cw)/2, -(1+cw), (1+cw)/2]; a = [1+alpha, -2*cw, 1-alpha]
        elif t == 3: b = [alpha, 0, -alpha]; a = [1+alpha, -2*cw, 1-alpha]
        elif t == 4: b = [1, -2*cw, 1]; a = [1+alpha, -2*cw, 1-alpha]
        elif t == 6:
            s = 2*math.sqrt(A)*alpha
            b = [A*((A+1)-(A-1)*cw+s), 2*A*((A-1)-(A+1)*cw), A*((A+1)-(A-1)*cw-s)]
            a = [(A+1)+(A-1)*cw+s, -2*((A-1)+(A+1)*cw), (A+1)+(A-1)*cw-s]
        elif t == 7:
            s = 2*math.sqrt(A)*alpha
            b = [A*((A+1)+(A-1)*cw+s), -2*A*((A-1)+(A+1)*cw), A*((A+1)+(A-1)*cw-s)]
            a = [(A+1)-(A-1)*cw+s, 2*((A-1)-(A+1)*cw), (A+1)-(A-1)*cw-s]
        elif t == 8: b = [1+alpha*A, -2*cw, 1-alpha*A]; a = [1+alpha/A, -2*cw, 1-alpha/A]
        else: b = [1-alpha, -2*cw, 1+alpha]; a = [1+alpha, -2*cw, 1-alpha]
        _, hb = freqz(b, a, worN=2*math.pi*freqs/fs)
        h *= hb
    print(' '.join('%.6f' % (20*math.log10(max(abs(x), 1e-12))) for x in h))
)", { input.getFile().getFullPathName(), freqText.joinIntoString (",") });

    if (out.trim() == "no scipy")
        GTEST_SKIP() << "python3-scipy is missing";

    const auto outLines = juce::StringArray::fromLines (out.trim());
    ASSERT_EQ (outLines.size(), (int) cases.size()) << out;
    int compared = 0;

    for (size_t ci = 0; ci < cases.size(); ++ci)
    {
        const auto& c = cases[ci];
        const auto expected = juce::StringArray::fromTokens (outLines[(int) ci], " ", {});
        ASSERT_EQ (expected.size(), (int) std::size (frequencies));

        MultiBandEQEditor editor (c.eq);
        auto played = std::make_shared<MultiBandEQ> (10);
        played->prepare (c.fs);
        played->readXml (*juce::parseXML (c.saved));

        for (size_t fi = 0; fi < std::size (frequencies); ++fi)
        {
            const auto f = frequencies[fi];
            const auto reference = expected[(int) fi].getDoubleValue();

            if (reference < -40.0)
                continue;

            const auto label = juce::String (c.fs) + " case " + juce::String ((int) ci % (int) bandSets.size())
                               + " at " + juce::String (f);
            double product = 1.0;

            for (int i = 0; i < c.eq->getNumBands(); ++i)
                product *= c.eq->getBandMagnitude (i, f);

            EXPECT_NEAR (20.0 * std::log10 (product), reference, 0.02) << label;
            EXPECT_NEAR (editor.getTotalResponseDb (f), reference, 0.02) << label;
            ++compared;

            // The equaliser read back from the saved form, through its block processing (at every
            // other frequency, which keeps the test short).
            if (fi % 2 != ci % 2)
                continue;

            const auto sine = pvl::test::dsp::measureSineGain ([&] (float* x, int n)
            {
                juce::AudioBuffer<float> buffer (&x, 1, n);
                played->processBlock (buffer);
            }, f, c.fs, 0.25, 0.3, 512);
            EXPECT_NEAR (20.0 * std::log10 (sine), reference, 0.02) << label;
        }

        // The painted curve is that response at each pixel column of the graph.
        ui::renderComponent (editor, juce::Colours::black);
        const auto& curve = editor.getTotalCurve();
        ASSERT_FALSE (curve.isEmpty());
        juce::Path::Iterator it (curve);
        int checked = 0;

        while (it.next())
        {
            if (it.elementType != juce::Path::Iterator::lineTo || (++checked % 37) != 0)
                continue;

            const auto db = editor.getTotalResponseDb (editor.xToFrequency (it.x1));
            EXPECT_NEAR (it.y1, editor.gainDbToY ((float) db), 1e-3f);
        }

        EXPECT_GT (checked, 500);
    }

    EXPECT_GT (compared, 100);
}

//==============================================================================
TEST (MultiBandEQBandControls, DraggingPointsAndTheGainBar)
{
    ShownEditor shown;
    auto& editor = *shown.editor;
    auto& eq = *shown.eq;
    const int band = 3;
    auto& column = editor.getBandControl (band);
    const auto low = column.getLowFrequency(), high = column.getHighFrequency();
    const auto width = (float) column.getWidth();

    // Hovering draws the band's own curve; leaving removes it.
    ui::mouse::moveTo (column, shown.dotCentre (band));
    EXPECT_EQ (editor.getSelectedBand(), band);
    EXPECT_TRUE (column.getDot().isHovered);
    ui::mouse::moveAway (column);
    EXPECT_EQ (editor.getSelectedBand(), -1);

    // As far as it goes to either side: the centre stays half a point inside the column.
    struct EndCase { int dx; float expected; };
    const EndCase ends[] = { { -2000, low * std::pow (high / low, 5.0f / width) },
                             { 2000, low * std::pow (high / low, (width - 5.0f) / width) } };

    for (const auto& e : ends)
    {
        shown.drag (band, { { e.dx / 2, 0 }, { e.dx, 0 } });
        EXPECT_NEAR (eq.getBandFrequency (band), e.expected, e.expected * 1e-5) << e.dx;
        EXPECT_GT (eq.getBandFrequency (band), low);
        EXPECT_LT (eq.getBandFrequency (band), high);
    }

    // Within 0.2 dB of the middle line the gain is exactly 0; further away it is not.
    const auto graph = editor.getGraphArea();
    const auto dbAt = [&] (float centreY) { return 24.0f - 48.0f * (centreY - graph.getY()) / graph.getHeight(); };

    for (int pixels = -4; pixels <= 4; ++pixels)
    {
        // Start away from the line, then land the centre the given pixels above the 0 dB line.
        shown.drag (band, { { 0, -40 } });
        const auto dotY = (float) column.getY() + (float) column.getDot().getHeight() / 2.0f;
        const auto target = juce::roundToInt (editor.gainDbToY (0.0f) - (float) pixels - dotY);
        shown.drag (band, { { 0, 10 }, { 0, target - column.getDot().getY() } });
        const auto expected = dbAt ((float) column.getY() + (float) column.getDot().getBounds().getCentreY());
        const auto db = eq.getBandGainDb (band);

        if (std::abs (expected) < 0.2f)
            EXPECT_EQ (eq.getBandGain (band), 1.0) << pixels;
        else
            EXPECT_NEAR (db, expected, 1e-3f) << pixels;
    }

    // The gain bar to the top: +24 dB; to the bottom: −24 dB.
    shown.drag (-1, { { 0, -1000 } });
    EXPECT_FLOAT_EQ (eq.getGainDb(), 24.0f);
    EXPECT_EQ (editor.getGainControl().getDot().getTooltip(), "24.0dB");
    shown.drag (-1, { { 0, 2000 } });
    EXPECT_NEAR (eq.getGainDb(), -24.0f, 1e-4f);

    // A drag shows its values in the bubble below the column, which goes one second after release.
    shown.drag (band, { { 0, -30 } });
    auto* popup = editor.getPopup();
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (&popup->getOwner(), &column);
    EXPECT_TRUE (popup->getText().endsWith ("dB"));
    EXPECT_TRUE (popup->getText().contains ("Hz, "));
    EXPECT_NEAR (popup->getBounds().getCentreX(), column.getBounds().getCentreX(), 2);
    EXPECT_TRUE (popup->isTimerRunning());
    EXPECT_EQ (popup->getTimerInterval(), 1000);
}

TEST (MultiBandEQBandControls, WheelSetsQAndTheBubbleFollowsTheLastStep)
{
    ShownEditor shown;
    auto& editor = *shown.editor;
    auto& eq = *shown.eq;
    const int band = 6;
    auto& column = editor.getBandControl (band);

    // Upward steps end at 20, downward at 0.15, over the point and over the empty column alike.
    const juce::Point<int> empty (column.getWidth() / 2, column.getHeight() - 20);

    for (int i = 0; i < 8; ++i)
        wheel (column, shown.dotCentre (band), 0.5f);

    EXPECT_NEAR (eq.getBandQ (band), 20.0, 1e-5);
    ASSERT_NE (editor.getPopup(), nullptr);
    EXPECT_EQ (editor.getPopup()->getText(), "Q = 20.00");

    for (int i = 0; i < 8; ++i)
        wheel (column, empty, -0.5f);

    EXPECT_NEAR (eq.getBandQ (band), 0.15, 1e-6);
    EXPECT_EQ (editor.getPopup()->getText(), "Q = 0.15");
    EXPECT_TRUE (editor.getBandControl (band).getDot().getTooltip().endsWith ("Q = 0.15"));

    // One step from the bottom: q = 0.15 + 19.85 · 0.125⁴.
    wheel (column, empty, 0.5f);
    EXPECT_NEAR (eq.getBandQ (band), 0.15 + 19.85 * std::pow (0.125, 4.0), 1e-5);

    // The gain column takes no wheel input and shows no bubble.
    editor.deletePopup();
    const auto gainBefore = eq.getGainDb();
    wheel (editor.getGainControl(), shown.dotCentre (-1), 0.5f);
    EXPECT_EQ (editor.getPopup(), nullptr);
    EXPECT_EQ (eq.getGainDb(), gainBefore);

    // The bubble goes one second after the last step; each step restarts the second.
    wheel (column, empty, 0.1f);
    auto* popup = editor.getPopup();
    ASSERT_NE (popup, nullptr);
    pvl::test::runMessageLoopFor (650);
    wheel (column, empty, 0.1f);
    EXPECT_EQ (editor.getPopup(), popup);
    pvl::test::runMessageLoopFor (650);
    EXPECT_EQ (editor.getPopup(), popup);
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return editor.getPopup() == nullptr; }, 2000));
}

//==============================================================================
TEST (MultiBandEQEditor, Pictures)
{
    for (const bool dark : { false, true })
    {
        ShownEditor shown (dark);
        auto& eq = *shown.eq;
        eq.setBandType (0, 6);
        eq.setBandFrequencyAndGain (0, 35.0, 9.0f);
        eq.setBandFrequencyAndGain (3, 200.0, -8.0f);
        eq.setBandQ (3, 3.0);
        eq.setBandType (7, 3);
        eq.setBandFrequencyAndGain (7, 3000.0, 6.0f);
        eq.setBandType (9, 1);
        eq.setBandFrequencyAndGain (9, 14000.0, 0.0f);
        eq.setGainDb (-6.0f);
        shown.editor->parametersChanged (&eq);
        shown.editor->bandsRebuilt (&eq);
        shown.editor->setSelectedBand (7);

        const auto picture = ui::renderComponent (*shown.editor, ui::theme (dark).windowBackgroundColour);
        EXPECT_TRUE (pvl::test::meters::matchesGolden (picture, juce::String ("eqeditor_") + ui::themeName (dark)));
    }
}
