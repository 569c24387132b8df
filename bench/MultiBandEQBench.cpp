// The multiband equaliser's block (10 bands, stereo, 64 and 512 samples) against its peer: ten
// chained juce::dsp::IIR::Filter<float> per channel on the same coefficients. The equaliser
// must be at least as fast, within 5 %.

#include "dsp/MultiBandEQ.h"

#include <juce_dsp/juce_dsp.h>
#include <benchmark/benchmark.h>

#include <random>

namespace
{
    constexpr double sampleRate = 48000.0;

    /** An equaliser with every band doing something. */
    void shape (cmn::MultiBandEQ& eq)
    {
        eq.prepare (sampleRate);

        for (int i = 0; i < eq.getNumBands(); ++i)
        {
            eq.setBandType (i, 6 + i % 3);
            eq.setBandFrequencyAndGain (i, eq.getBandFrequency (i) * 1.1, (float) (i - 5) * 2.5f);
            eq.setBandQ (i, 0.5 + 0.2 * i);
        }
    }

    juce::AudioBuffer<float> makeBlock (int n)
    {
        std::mt19937 rng (3);
        std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
        juce::AudioBuffer<float> block (2, n);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                block.setSample (ch, i, dist (rng));

        return block;
    }

    void multiBandEQ (benchmark::State& state)
    {
        const auto n = (int) state.range (0);
        cmn::MultiBandEQ eq (10);
        shape (eq);
        auto block = makeBlock (n);

        for (auto _ : state)
        {
            eq.processBlock (block);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * n);
    }

    void chainedJuceFilters (benchmark::State& state)
    {
        const auto n = (int) state.range (0);
        cmn::MultiBandEQ eq (10);
        shape (eq);

        // The same coefficients, read back from the equaliser's bands through their saved form.
        juce::XmlElement saved ("state");
        eq.writeXml (saved);
        std::vector<juce::dsp::IIR::Filter<float>> left, right;

        for (const auto* band : saved.getChildByName ("eq_fx")->getChildWithTagNameIterator ("band"))
        {
            const auto f = band->getDoubleAttribute ("freq"), q = band->getDoubleAttribute ("q");
            const auto g = (float) band->getDoubleAttribute ("gain");
            const auto type = band->getIntAttribute ("type");
            auto c = type == 6 ? juce::dsp::IIR::Coefficients<float>::makeLowShelf (sampleRate, (float) f, (float) q, g)
                   : type == 7 ? juce::dsp::IIR::Coefficients<float>::makeHighShelf (sampleRate, (float) f, (float) q, g)
                               : juce::dsp::IIR::Coefficients<float>::makePeakFilter (sampleRate, (float) f, (float) q, g);
            left.emplace_back (c);
            right.emplace_back (c);
        }

        auto block = makeBlock (n);
        juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) n, 1 };

        for (auto& f : left)  f.prepare (spec);
        for (auto& f : right) f.prepare (spec);

        for (auto _ : state)
        {
            juce::dsp::AudioBlock<float> whole (block);
            auto l = whole.getSingleChannelBlock (0), r = whole.getSingleChannelBlock (1);
            juce::dsp::ProcessContextReplacing<float> lc (l), rc (r);

            for (auto& f : left)  f.process (lc);
            for (auto& f : right) f.process (rc);

            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * n);
    }
}

BENCHMARK (multiBandEQ)->Arg (64)->Arg (512);
BENCHMARK (chainedJuceFilters)->Arg (64)->Arg (512);
BENCHMARK_MAIN();
