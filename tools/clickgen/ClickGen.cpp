// clickgen: writes the count-in voice and the six metronome click sets as mono 16-bit FLAC files
// named <id>.flac at 44.1 kHz:
//     1516          the count-in sound ("Countdown"), a 0.3 s two-tone wood block
//     1517 - 1522   the "Metronome" click of sets 1 to 6
//     1523 - 1528   the "MetronomeUp" (accented) click of sets 1 to 6, a fifth higher and louder
// Each click is a few decaying partials with a short noise transient; every set has a timbre of
// its own. Deterministic: the same files on every build.
//
//     clickgen --output <folder>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <random>
#include <vector>

namespace
{
    constexpr double rate = 44100.0;

    struct Partial
    {
        double ratio, level, decay;     // frequency ratio to the base, amplitude, time constant (s)
    };

    std::vector<float> makeSound (double base, double seconds, double level, const std::vector<Partial>& partials,
                                  double noiseLevel, unsigned seed)
    {
        const auto n = (size_t) std::lround (seconds * rate);
        std::vector<float> out (n);
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> noise (-1.0, 1.0);
        const double twoPi = 2.0 * juce::MathConstants<double>::pi;

        for (size_t i = 0; i < n; ++i)
        {
            const double t = (double) i / rate;
            double v = 0.0;

            for (const auto& p : partials)
                v += p.level * std::exp (-t / p.decay) * std::sin (twoPi * base * p.ratio * t);

            v += noiseLevel * std::exp (-t / 0.0015) * noise (random);

            // A 1 ms fade-in keeps the start free of a step; the last 5 ms fade out.
            const double fadeIn = std::min (1.0, t / 0.001);
            const double fadeOut = std::min (1.0, (seconds - t) / 0.005);
            out[i] = (float) juce::jlimit (-1.0, 1.0, level * v * fadeIn * fadeOut);
        }

        return out;
    }

    bool writeFlac (const juce::File& file, const std::vector<float>& samples)
    {
        file.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());

        if (stream == nullptr)
            return false;

        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), rate, 1, 16, {}, 0));

        if (writer == nullptr)
            return false;

        stream.release();
        const float* channels[] = { samples.data() };
        return writer->writeFromFloatArrays (channels, 1, (int) samples.size());
    }
}

int main (int argc, char** argv)
{
    juce::String folder;

    for (int i = 1; i + 1 < argc; ++i)
        if (juce::String (argv[i]) == "--output")
            folder = argv[i + 1];

    if (folder.isEmpty())
    {
        std::cerr << "usage: clickgen --output <folder>\n";
        return 2;
    }

    const juce::File dir (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
    dir.createDirectory();

    // Set timbres: base frequency of the plain click, partials, click length, noise.
    struct Set
    {
        double base;
        std::vector<Partial> partials;
        double seconds, noise;
    };

    const Set sets[6] =
    {
        { 1000.0, { { 1.0, 0.8, 0.012 }, { 2.76, 0.3, 0.006 } }, 0.08, 0.3 },                       // wood
        { 1600.0, { { 1.0, 0.9, 0.020 } }, 0.10, 0.05 },                                            // beep
        { 800.0,  { { 1.0, 0.6, 0.030 }, { 2.0, 0.3, 0.015 }, { 3.0, 0.15, 0.008 } }, 0.12, 0.1 },  // bell
        { 2500.0, { { 1.0, 0.5, 0.004 }, { 1.5, 0.4, 0.003 } }, 0.05, 0.6 },                        // tick
        { 600.0,  { { 1.0, 0.9, 0.025 }, { 1.59, 0.4, 0.012 } }, 0.10, 0.2 },                       // cowbell-like
        { 1200.0, { { 1.0, 0.7, 0.008 }, { 4.1, 0.2, 0.002 } }, 0.06, 0.8 },                        // clave-like
    };

    bool ok = writeFlac (dir.getChildFile ("1516.flac"),
                         makeSound (700.0, 0.3, 0.7, { { 1.0, 0.8, 0.05 }, { 1.5, 0.5, 0.04 }, { 2.9, 0.2, 0.01 } }, 0.2, 1516));

    for (int i = 0; i < 6; ++i)
    {
        const auto& s = sets[i];
        ok = writeFlac (dir.getChildFile (juce::String (1517 + i) + ".flac"),
                        makeSound (s.base, s.seconds, 0.6, s.partials, s.noise, (unsigned) (1517 + i))) && ok;
        ok = writeFlac (dir.getChildFile (juce::String (1523 + i) + ".flac"),
                        makeSound (s.base * 1.5, s.seconds, 0.9, s.partials, s.noise, (unsigned) (1523 + i))) && ok;
    }

    if (! ok)
    {
        std::cerr << "clickgen: cannot write into " << dir.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
