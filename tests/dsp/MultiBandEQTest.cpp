#include <gtest/gtest.h>

#include "DspTestHelpers.h"
#include "dsp/MultiBandEQ.h"

#include <cmath>
#include <random>

namespace
{
    using cmn::MultiBandEQ;
    namespace dt = pvl::test::dsp;

    struct CountingListener final : public MultiBandEQ::Listener
    {
        void bandsRebuilt (MultiBandEQ*) override       { ++rebuilt; }
        void parametersChanged (MultiBandEQ*) override  { ++changed; }
        int rebuilt = 0, changed = 0;
    };

    juce::AudioBuffer<float> noise (int channels, int n, unsigned seed = 1)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        juce::AudioBuffer<float> b (channels, n);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                b.setSample (ch, i, dist (rng));

        return b;
    }

    juce::String toText (const MultiBandEQ& eq)
    {
        juce::XmlElement parent ("state");
        eq.writeXml (parent);
        return parent.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        return juce::parseXML (text);
    }

    /** Textbook (cookbook) coefficients of a band, computed here from its saved values. */
    void cookbook (int type, double fs, double f0, double q, double gain, double b[3], double a[3])
    {
        const double w = 2.0 * dt::pi * f0 / fs, cw = std::cos (w), sw = std::sin (w);
        const double alpha = sw / (2.0 * q), A = std::sqrt (gain);

        switch (type)
        {
            case 1: b[0] = (1 - cw) / 2; b[1] = 1 - cw; b[2] = (1 - cw) / 2; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case 2: b[0] = (1 + cw) / 2; b[1] = -(1 + cw); b[2] = (1 + cw) / 2; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case 3: b[0] = alpha; b[1] = 0; b[2] = -alpha; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case 4: b[0] = 1; b[1] = -2 * cw; b[2] = 1; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
            case 6:
            {
                const double s = 2 * std::sqrt (A) * alpha;
                b[0] = A * ((A + 1) - (A - 1) * cw + s); b[1] = 2 * A * ((A - 1) - (A + 1) * cw); b[2] = A * ((A + 1) - (A - 1) * cw - s);
                a[0] = (A + 1) + (A - 1) * cw + s; a[1] = -2 * ((A - 1) + (A + 1) * cw); a[2] = (A + 1) + (A - 1) * cw - s;
                break;
            }
            case 7:
            {
                const double s = 2 * std::sqrt (A) * alpha;
                b[0] = A * ((A + 1) + (A - 1) * cw + s); b[1] = -2 * A * ((A - 1) + (A + 1) * cw); b[2] = A * ((A + 1) + (A - 1) * cw - s);
                a[0] = (A + 1) - (A - 1) * cw + s; a[1] = 2 * ((A - 1) - (A + 1) * cw); a[2] = (A + 1) - (A - 1) * cw - s;
                break;
            }
            case 8: b[0] = 1 + alpha * A; b[1] = -2 * cw; b[2] = 1 - alpha * A; a[0] = 1 + alpha / A; a[1] = -2 * cw; a[2] = 1 - alpha / A; break;
            default: b[0] = 1 - alpha; b[1] = -2 * cw; b[2] = 1 + alpha; a[0] = 1 + alpha; a[1] = -2 * cw; a[2] = 1 - alpha; break;
        }
    }

    double eqDb (double m)  { return 20.0 * std::log10 (std::max (m, 1.0e-12)); }
}

TEST (MultiBandEQ, FreshEqualiserIsTenTransparentPeakBands)
{
    MultiBandEQ eq (10);
    const double centres[] = { 30, 60, 120, 240, 480, 945, 1875, 3750, 7500, 15000 };
    ASSERT_EQ (eq.getNumBands(), 10);

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (eq.getBandType (i), 8);
        EXPECT_EQ (eq.getBandFrequency (i), centres[i]);
        EXPECT_EQ (eq.getBandQ (i), 0.7071);
        EXPECT_EQ (eq.getBandGain (i), 1.0);
    }

    EXPECT_TRUE (eq.isActive());
    EXPECT_EQ (eq.getGainDb(), 0.0f);
    EXPECT_EQ (eq.getMinFrequency(), 20.0f);
    EXPECT_EQ (eq.getMaxFrequency(), 20000.0f);

    eq.prepare (48000.0);
    auto buffer = noise (2, 2048);
    const auto input = buffer;
    eq.processBlock (buffer);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
            ASSERT_NEAR (buffer.getSample (ch, i), input.getSample (ch, i), 1.0e-5f);

    EXPECT_EQ (MultiBandEQ::getTypeName (8, true), "Peak");
    EXPECT_EQ (MultiBandEQ::getTypeName (6, false), "Low Shelf filter");
    EXPECT_TRUE (MultiBandEQ::getTypeName (9, true).isEmpty());
}

TEST (MultiBandEQ, LayoutsChannelsAndTheOnOffSwitch)
{
    struct Case { int kind, count, bands; float maxFrequency; };
    const Case cases[] = { { 1, 10, 10, 20000.0f }, { 1, 7, 6, 17840.0f }, { 2, 10, 6, 17840.0f }, { 1, 0, 6, 17840.0f } };
    MultiBandEQ eq (10);
    CountingListener listener;
    eq.addListener (&listener);

    for (const auto& c : cases)
    {
        eq.setBandLayout (c.kind, c.count, true);
        EXPECT_EQ (eq.getNumBands(), c.bands) << c.kind << "/" << c.count;
        EXPECT_EQ (eq.getMaxFrequency(), c.maxFrequency) << c.kind << "/" << c.count;
    }

    EXPECT_EQ (listener.rebuilt, 4);
    eq.setBandLayout (1, 10, false);
    eq.prepare (44100.0);
    eq.setBandFrequencyAndGain (3, 240.0, 12.0f);

    // Off: unchanged whatever the bands.
    eq.setActive (false);
    auto buffer = noise (4, 512);
    const auto input = buffer;
    eq.processBlock (buffer);
    EXPECT_EQ (std::memcmp (buffer.getReadPointer (0), input.getReadPointer (0), 512 * sizeof (float)), 0);

    // On: channels 0 and 1 are filtered, 2 and 3 untouched; a mono buffer runs the left filters.
    eq.setActive (true);
    eq.processBlock (buffer);
    EXPECT_NE (std::memcmp (buffer.getReadPointer (0), input.getReadPointer (0), 512 * sizeof (float)), 0);
    EXPECT_NE (std::memcmp (buffer.getReadPointer (1), input.getReadPointer (1), 512 * sizeof (float)), 0);

    for (int ch = 2; ch < 4; ++ch)
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (ch), input.getReadPointer (ch), 512 * sizeof (float)), 0);

    MultiBandEQ mono (10), stereo (10);

    for (auto* e : { &mono, &stereo })
    {
        e->prepare (44100.0);
        e->setBandFrequencyAndGain (3, 240.0, 12.0f);
    }

    auto pair = noise (2, 512, 7);
    juce::AudioBuffer<float> single (1, 512);
    single.copyFrom (0, 0, pair, 0, 0, 512);
    mono.processBlock (single);
    stereo.processBlock (pair);
    EXPECT_EQ (std::memcmp (single.getReadPointer (0), pair.getReadPointer (0), 512 * sizeof (float)), 0);
    eq.removeListener (&listener);
}

TEST (MultiBandEQ, OverallGainLimits)
{
    const std::pair<float, float> cases[] = { { -100.0f, 0.0f }, { -150.0f, 0.0f }, { 60.0f, 100.0f }, { 0.0f, 1.0f },
                                              { 6.0f, 1.9952623f } };
    MultiBandEQ eq (10);

    for (const auto& [db, linear] : cases)
    {
        eq.setGainDb (db);
        auto buffer = juce::AudioBuffer<float> (1, 1);
        buffer.setSample (0, 0, 1.0f);
        eq.setBandLayout (1, 10, false);   // the ramps jump to 1 ...
        eq.setGainDb (db);                 // ... and to the gain, before any prepare
        eq.processBlock (buffer);
        EXPECT_NEAR (buffer.getSample (0, 0), linear, 1.0e-4f * std::max (1.0f, linear)) << db;
    }

    eq.setGainDb (-150.0f);
    EXPECT_EQ (eq.getGainDb(), -100.0f);
}

TEST (MultiBandEQ, EditsAreAnnouncedOnce250MsAfterTheLast)
{
    MultiBandEQ eq (10);
    CountingListener listener;
    eq.addListener (&listener);
    auto* mm = juce::MessageManager::getInstance();

    for (int i = 0; i < 5; ++i)
    {
        eq.setBandFrequencyAndGain (2, 100.0 + i, 3.0f);
        mm->runDispatchLoopUntil (100);
    }

    EXPECT_EQ (listener.changed, 0);
    eq.setBandFrequencyAndGain (2, 104.0, 3.0f);   // the same again: no new wait
    mm->runDispatchLoopUntil (200);
    EXPECT_EQ (listener.changed, 1);
    mm->runDispatchLoopUntil (300);
    EXPECT_EQ (listener.changed, 1);
    eq.removeListener (&listener);
}

TEST (MultiBandEQ, SavedFormAndItsReading)
{
    MultiBandEQ eq (10);
    const auto text = toText (eq);
    EXPECT_TRUE (text.startsWith ("<state><eq_fx ver=\"1\" bands=\"10\" active=\"1\" gain=\"0.00\">"
                                  "<band type=\"8\" freq=\"30.0\" q=\"0.7071\" gain=\"1.0000\"/>")) << text;

    struct Case { const char* xml; std::function<void (const MultiBandEQ&)> check; };
    const Case cases[] = {
        { "<s><eq_fx ver=\"1\" bands=\"10\"/></s>",
          [] (const MultiBandEQ& e) { EXPECT_NEAR (e.getGainDb(), 1.0f, 1.0e-4f); } },
        { "<s><eq_fx><band type=\"6\" freq=\"19\" q=\"2\" gain=\"2\"/></eq_fx></s>",
          [] (const MultiBandEQ& e) { EXPECT_EQ (e.getBandType (0), 8); EXPECT_EQ (e.getBandFrequency (0), 30.0); } },
        { "<s><eq_fx><band type=\"8\" freq=\"100\" gain=\"100\"/></eq_fx></s>",
          [] (const MultiBandEQ& e) { EXPECT_NEAR (e.getBandGain (2), std::pow (10.0, 24.0 / 20.0), 1.0e-9); } },
        { "<s><eq_fx><band freq=\"945.4\"/></eq_fx></s>",
          [] (const MultiBandEQ& e) { EXPECT_EQ (e.getBandFrequency (5), 945.4); } },
        { "<s><eq_fx><band freq=\"100\" q=\"0\"/><band freq=\"1000\" q=\"500\"/></eq_fx></s>",
          [] (const MultiBandEQ& e) { EXPECT_EQ (e.getBandQ (2), 0.15); EXPECT_EQ (e.getBandQ (5), 20.0); } },
        { "<s><eq_fx active=\"0\"><band freq=\"100\" gain=\"3\"/><band freq=\"110\" gain=\"2\"/></eq_fx></s>",
          [] (const MultiBandEQ& e) { EXPECT_FALSE (e.isActive()); EXPECT_EQ (e.getBandFrequency (2), 110.0); } },
    };

    for (const auto& c : cases)
    {
        MultiBandEQ reader (10);
        CountingListener listener;
        reader.addListener (&listener);
        reader.readXml (*parse (c.xml));
        c.check (reader);
        EXPECT_EQ (listener.rebuilt, 1) << c.xml;
        reader.removeListener (&listener);
    }

    // 945.4 Hz is written as 945.0 and reads back as 945.
    MultiBandEQ odd (10);
    odd.readXml (*parse ("<s><eq_fx><band freq=\"945.4\"/></eq_fx></s>"));
    MultiBandEQ back (10);
    back.readXml (*parse (toText (odd)));
    EXPECT_EQ (back.getBandFrequency (5), 945.0);

    // Without "eq_fx" the default bands return.
    MultiBandEQ edited (10);
    edited.setBandType (0, 2);
    CountingListener listener;
    edited.addListener (&listener);
    edited.readXml (juce::XmlElement ("nothing"));
    EXPECT_EQ (edited.getBandType (0), 8);
    EXPECT_EQ (listener.rebuilt, 1);
    edited.removeListener (&listener);
}

TEST (MultiBandEQ, WriteReadWriteIsByteIdenticalAndCopiesMatch)
{
    MultiBandEQ eq (10);
    const int types[] = { 1, 2, 3, 4, 5, 6, 7, 8, 8, 6 };

    for (int i = 0; i < 10; ++i)
    {
        eq.setBandType (i, types[i]);
        eq.setBandFrequencyAndGain (i, eq.getBandRange (i).getStart() * 1.37, (float) (i * 4.3 - 20.0));
        eq.setBandQ (i, 0.3 + i * 1.1);
    }

    eq.setGainDb (-3.25f);
    eq.setActive (false);

    const auto first = toText (eq);
    MultiBandEQ reread (10);
    reread.readXml (*parse (first));
    EXPECT_EQ (toText (reread), first);

    MultiBandEQ copy (10);
    eq.copySettingsTo (copy);
    EXPECT_EQ (toText (copy), first);
}

// Each band type across frequencies, q and gains at 44.1 and 48 kHz: the sine gain through the
// processor, the band magnitude and the editor's curve against textbook coefficients computed
// from the saved values.
TEST (MultiBandEQ, ResponseMatchesTextbookCoefficientsFromTheSavedForm)
{
    struct BandCase { int type; int band; double frequencyFactor; double q; float gainDb; };
    const BandCase cases[] = {
        { 1, 6, 1.2, 0.7071, 0.0f }, { 2, 3, 1.5, 2.0, 0.0f }, { 3, 5, 1.1, 0.5, 0.0f }, { 4, 7, 1.3, 4.0, 0.0f },
        { 5, 4, 1.0, 1.0, 0.0f }, { 6, 1, 1.4, 0.7071, 9.5f }, { 7, 8, 1.2, 1.5, -12.0f }, { 8, 5, 1.0, 3.0, 18.0f },
        { 8, 9, 1.1, 0.2, -24.0f }, { 8, 2, 1.6, 12.0, 6.0f },
    };

    for (const double fs : { 44100.0, 48000.0 })
    {
        for (const auto& c : cases)
        {
            MultiBandEQ eq (10);
            eq.prepare (fs);
            const auto f0 = eq.getBandRange (c.band).getStart() * c.frequencyFactor;
            eq.setBandType (c.band, c.type);
            eq.setBandFrequencyAndGain (c.band, f0, c.gainDb);
            eq.setBandQ (c.band, c.q);

            // The textbook coefficients come from the saved values.
            const auto saved = parse (toText (eq));
            const auto* band = saved->getChildByName ("eq_fx")->getChildElement (c.band);
            double b[3], a[3];
            cookbook (band->getIntAttribute ("type"), fs, f0, band->getDoubleAttribute ("q"),
                      band->getDoubleAttribute ("gain"), b, a);

            for (const double f : { 40.0, 200.0, f0 * 0.8, f0, f0 * 1.25, 3000.0, 12000.0 })
            {
                const auto expected = eqDb (dt::cookbookMagnitude (b, a, 2.0 * dt::pi * f / fs));

                if (expected < -40.0)
                    continue;

                const auto label = juce::String (fs) + " type " + juce::String (c.type) + " at " + juce::String (f);
                EXPECT_NEAR (eqDb (eq.getBandMagnitude (c.band, f)), expected, 0.02) << label;

                const auto display = eqDb (eq.getBandDisplayMagnitude (c.band, f));
                EXPECT_NEAR (display, expected + (c.type <= 5 ? c.gainDb : 0.0), 0.02) << label;

                const auto sine = eqDb (dt::measureSineGain ([&] (float* x, int n)
                {
                    juce::AudioBuffer<float> buffer (&x, 1, n);
                    eq.processBlock (buffer);
                }, f, fs, 0.25, 0.5));
                EXPECT_NEAR (sine, expected, 0.02) << label;
            }
        }
    }
}

TEST (MultiBandEQ, HostileSavedFormsPlayFiniteAudio)
{
    juce::String many ("<s><eq_fx bands=\"1000000\">");

    for (int i = 0; i < 3000; ++i)
        many << "<band type=\"8\" freq=\"" << (20 + i) << "\" q=\"0\" gain=\"0\"/>";

    many << "</eq_fx></s>";

    const juce::String cases[] = {
        "<s><eq_fx gain=\"nan\" active=\"1\"><band type=\"8\" freq=\"100\" q=\"nan\" gain=\"nan\"/></eq_fx></s>",
        "<s><eq_fx gain=\"inf\"><band type=\"6\" freq=\"inf\" q=\"0\" gain=\"0\"/><band type=\"7\" freq=\"50\" q=\"1e300\" gain=\"-5\"/></eq_fx></s>",
        "<s><eq_fx gain=\"1.8e8888888888888888888888\"><band freq=\"100\" q=\"1e-99999999999999\"/></eq_fx></s>",
        "<s><eq_fx ver=\"8e154\" bands=\"1e300\"><band type=\"1e200\" freq=\"100\"/></eq_fx></s>",
        "<s><eq_fx ver=\"-7\" bands=\"-3\"><band type=\"99\" freq=\"19999.9\" q=\"0\" gain=\"1e-30\"/></eq_fx></s>",
        many,
    };

    for (const auto& xml : cases)
    {
        MultiBandEQ eq (10);
        eq.prepare (44100.0);
        eq.readXml (*parse (xml));
        ASSERT_GT (eq.getNumBands(), 0);

        for (int i = 0; i < eq.getNumBands(); ++i)
        {
            EXPECT_GE (eq.getBandQ (i), 0.15);
            EXPECT_LE (eq.getBandQ (i), 20.0);
        }

        auto buffer = noise (2, 4096);
        eq.processBlock (buffer);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 4096; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << xml.substring (0, 80);
    }

    // Band gains of -100 dB (0) through the editor's path stay finite too.
    MultiBandEQ eq (10);
    eq.prepare (48000.0);

    for (int i = 0; i < 10; ++i)
    {
        eq.setBandType (i, 6 + i % 3);
        eq.setBandFrequencyAndGain (i, eq.getBandFrequency (i), -100.0f);
        eq.setBandQ (i, 0.0);
    }

    auto buffer = noise (2, 4096);
    eq.processBlock (buffer);

    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)));
}
