// irgen: writes the nine built-in cabinet impulses as mono 24-bit FLAC files named <id>.flac
// (ids 1505 to 1513): 96 kHz, the eighth at 48 kHz, 0.125 to 0.17 s long. Each is a decaying
// noise burst shaped by a speaker-like band: a low resonance, a high-pass, a presence peak and
// a steep low-pass, with settings of its own. Deterministic: the same files on every build.
//
//     irgen --output <folder>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>
#include <random>
#include <vector>

namespace
{
    struct Biquad
    {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;

        static Biquad make (int kind, double f, double q, double gainDb, double rate)
        {
            const double w = 2.0 * juce::MathConstants<double>::pi * f / rate;
            const double alpha = std::sin (w) / (2.0 * q), c = std::cos (w);
            const double A = std::pow (10.0, gainDb / 40.0);
            double b[3], a[3];

            if (kind == 0)          // low-pass
            {
                b[0] = b[2] = (1 - c) / 2; b[1] = 1 - c; a[0] = 1 + alpha; a[1] = -2 * c; a[2] = 1 - alpha;
            }
            else if (kind == 1)     // high-pass
            {
                b[0] = b[2] = (1 + c) / 2; b[1] = -(1 + c); a[0] = 1 + alpha; a[1] = -2 * c; a[2] = 1 - alpha;
            }
            else                    // peak
            {
                b[0] = 1 + alpha * A; b[1] = -2 * c; b[2] = 1 - alpha * A; a[0] = 1 + alpha / A; a[1] = -2 * c; a[2] = 1 - alpha / A;
            }

            Biquad s;
            s.b0 = b[0] / a[0]; s.b1 = b[1] / a[0]; s.b2 = b[2] / a[0]; s.a1 = a[1] / a[0]; s.a2 = a[2] / a[0];
            return s;
        }

        double process (double x)
        {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1; x1 = x; y2 = y1; y1 = y;
            return y;
        }
    };

    std::vector<float> makeImpulse (int index, double rate)
    {
        const double seconds = 0.125 + 0.045 * index / 8.0;
        const auto n = (size_t) std::lround (seconds * rate);
        const double decay = 0.004 + 0.0015 * (index % 5);          // noise burst time constant
        const double resonance = 70.0 + 9.0 * index;                 // cabinet thump
        const double presence = 1800.0 + 260.0 * ((index * 5) % 9);
        const double cut = 4200.0 + 350.0 * ((index * 7) % 9);

        std::mt19937 rng (1505u + (unsigned) index);
        std::normal_distribution<double> noise (0.0, 1.0);
        std::vector<Biquad> chain { Biquad::make (1, 60.0 + 6.0 * index, 0.7, 0, rate),
                                    Biquad::make (2, resonance, 1.4, 5.0, rate),
                                    Biquad::make (2, presence, 1.1, 4.0 + (index % 3), rate),
                                    Biquad::make (0, cut, 0.8, 0, rate),
                                    Biquad::make (0, cut * 1.15, 0.6, 0, rate) };

        std::vector<double> v (n);
        double peak = 0.0;

        for (size_t i = 0; i < n; ++i)
        {
            const double t = (double) i / rate;
            double x = noise (rng) * std::exp (-t / decay) + (i == 0 ? 4.0 : 0.0);

            for (auto& s : chain)
                x = s.process (x);

            // A gentle fade over the last tenth ends the file in silence.
            const double tailStart = 0.9 * (double) n;
            if ((double) i > tailStart)
                x *= 0.5 * (1.0 + std::cos (juce::MathConstants<double>::pi * ((double) i - tailStart) / (0.1 * (double) n)));

            v[i] = x;
            peak = std::max (peak, std::abs (x));
        }

        std::vector<float> out (n);

        for (size_t i = 0; i < n; ++i)
            out[i] = (float) (0.9 * v[i] / peak);

        return out;
    }
}

int main (int argc, char* argv[])
{
    juce::String output;

    for (int i = 1; i + 1 < argc; i += 2)
        if (juce::String (argv[i]) == "--output")
            output = argv[i + 1];

    if (output.isEmpty())
    {
        std::cerr << "usage: irgen --output <folder>\n";
        return 2;
    }

    const juce::File folder (output);

    if (! folder.createDirectory())
    {
        std::cerr << "irgen: cannot create " << output << "\n";
        return 1;
    }

    juce::FlacAudioFormat flac;

    for (int index = 0; index < 9; ++index)
    {
        const double rate = index == 7 ? 48000.0 : 96000.0;
        const auto samples = makeImpulse (index, rate);
        const auto file = folder.getChildFile (juce::String (1505 + index) + ".flac");
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
        {
            std::cerr << "irgen: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), rate, 1, 24, {}, 0));

        if (writer == nullptr)
        {
            std::cerr << "irgen: no FLAC writer\n";
            return 1;
        }

        stream.release();
        const float* channels[] = { samples.data() };

        if (! writer->writeFromFloatArrays (channels, 1, (int) samples.size()))
        {
            std::cerr << "irgen: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
