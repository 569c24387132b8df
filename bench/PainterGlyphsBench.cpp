// One measure's notation glyphs drawn through the painter into a software image, against the floor
// measured in the same run: filling the very same outlines, built once beforehand, straight
// through juce::Graphics. The painter's share (building each outline from its constants and the
// virtual path calls) should keep it within 1.2 times the floor; the "ratio" counter of the
// painter's benchmark is its time over the floor's.

#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>
#include <chrono>

#include "score/views/painter/GraphicsPainter.h"

namespace
{
    constexpr float spacing = 10.0f;
    constexpr int width = 400, height = 120;

    /** One measure of a treble staff with a TAB staff below: clefs, a key of two sharps, a dynamic
        mark, eight notes with accidentals and flags, and rests. */
    void drawMeasure (pvl::GraphicsPainter& p)
    {
        const auto s = spacing;
        p.setColour (juce::Colours::black);
        p.setFillColour (juce::Colours::black);

        p.beginPath (pvl::pathFill);
        p.drawTrebleClef (14, 10, s);
        p.drawSharp (40, 10, s);
        p.drawSharp (48, 25, s);
        p.drawTabClef (14, 70, 5.0f * 8.0f / 3.00866f);
        p.endPath();

        for (int i = 0; i < 8; ++i)
        {
            const auto x = 70.0f + 36.0f * (float) i;
            const auto y = 10.0f + (float) (i % 5) * s / 2.0f + 15.0f;

            p.beginPath (pvl::pathFill);
            if (i % 3 == 1)
                p.drawNatural (x - 8.0f, y + s / 2.0f, s);
            p.drawNoteHead (x, y, s - 1.0f);
            if (i % 2 == 0)
                p.drawFlag (x + 1.33f * (s - 1.0f), y - 3.0f * s, 1, s);
            p.endPath();
        }

        p.beginPath (pvl::pathFill);
        p.drawQuarterRest (360, 12, s / 9.0f);
        p.drawEighthRest (380, 18, s / 9.0f);
        p.endPath();

        p.drawDynamicMezzoForte (70, 60, 0.75f);
    }

    /** A painter that keeps what it fills, to build the floor's paths with the same outlines. */
    class PathCollector : public pvl::GraphicsPainter
    {
    public:
        using GraphicsPainter::GraphicsPainter;

        void endPath() override
        {
            auto path = getCurrentPath();
            path.closeSubPath();
            paths.push_back (path);
            GraphicsPainter::endPath();
        }

        std::vector<juce::Path> paths;
    };

    juce::Image makeImage()
    {
        return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    void floorFill (benchmark::State& state)
    {
        auto image = makeImage();
        PathCollector collector (image);
        drawMeasure (collector);
        const auto paths = collector.paths;

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::black);
            for (auto& path : paths)
                g.fillPath (path);
            benchmark::ClobberMemory();
        }
    }

    double floorSeconds = 0.0;

    void BM_PrebuiltPathsFloor (benchmark::State& state)
    {
        const auto start = std::chrono::steady_clock::now();
        floorFill (state);
        floorSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count()
                           / (double) state.iterations();
    }

    void BM_MeasureThroughPainter (benchmark::State& state)
    {
        auto image = makeImage();
        const auto start = std::chrono::steady_clock::now();

        for (auto _ : state)
        {
            juce::Graphics g (image);
            pvl::GraphicsPainter painter (g);
            drawMeasure (painter);
            benchmark::ClobberMemory();
        }

        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count()
                                 / (double) state.iterations();

        if (floorSeconds > 0.0)
            state.counters["ratio"] = seconds / floorSeconds;
    }
}

BENCHMARK (BM_PrebuiltPathsFloor)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MeasureThroughPainter)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PrebuiltPathsFloor)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MeasureThroughPainter)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    return pvl::bench::runSelectedBenchmarks (argc, argv);
}
