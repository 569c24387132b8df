#pragma once

// Responses computed by scipy for the linear stages of the effects: the test hands the cases to
// a small python3 script and reads back one line of magnitudes per case.

#include "support/PythonScript.h"

#include <juce_core/juce_core.h>

#include <complex>
#include <vector>

namespace pvl::test::effects
{
    using pvl::test::havePythonModule;
    using pvl::test::runPython;

    /** The magnitudes in dB of each output line, one vector per line. */
    inline std::vector<std::vector<double>> parseRows (const juce::String& text)
    {
        std::vector<std::vector<double>> rows;

        for (const auto& line : juce::StringArray::fromLines (text.trim()))
        {
            std::vector<double> row;

            for (const auto& v : juce::StringArray::fromTokens (line, " ", {}))
                if (v.isNotEmpty())
                    row.push_back (v.getDoubleValue());

            rows.push_back (std::move (row));
        }

        return rows;
    }

    /** The magnitude in dB of an impulse response at a frequency, by a direct transform. */
    inline double magnitudeDb (const std::vector<double>& impulse, double frequency, double rate)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * frequency / rate;
        std::complex<double> sum;

        for (size_t n = 0; n < impulse.size(); ++n)
            sum += impulse[n] * std::polar (1.0, -w * (double) n);

        return 20.0 * std::log10 (std::abs (sum));
    }

    /** Frequencies from 20 Hz to 20 kHz in third-octave-like steps. */
    inline std::vector<double> audioBandFrequencies()
    {
        return { 20, 31.5, 50, 80, 125, 200, 315, 500, 800, 1250, 2000, 3150, 5000, 8000, 10000, 12500, 16000, 20000 };
    }

    inline juce::String joinFrequencies (const std::vector<double>& f)
    {
        juce::StringArray s;

        for (double v : f)
            s.add (juce::String (v));

        return s.joinIntoString (",");
    }

    /** The reference: scipy.signal.freqz of each case, built from the filters' textbook forms.

        Cases, one argument each after the frequency list:
          cut:<rate>:<lp|hp>:<corner>               one Audio-EQ-Cookbook biquad, Q = 1
          cascade:<base rate>:<factor>              six second-order low-passes at half the base rate
          input:<rate>:<bright 0|1>                 the amp head's input stage
          tone:<rate>:<bass>:<mid>:<treble>:<presence>:<contour>   its tone stack, controls 0 .. 1
        The one-poles: LP g / (1 - d z^-1), Z d + g z^-1, HP = Z - LP, d = exp (-2 pi fc / rate). */
    inline const char* referenceScript()
    {
        return R"PY(
import sys
import numpy as np
from scipy.signal import freqz

freqs = np.array([float(v) for v in sys.argv[1].split(',')])

def response(b, a, fs):
    return freqz(b, a, worN=freqs, fs=fs)[1]

def one_pole(fc, fs):
    fc = min(max(fc, 1.2e-6), fs / 2)
    d = np.exp(-2 * np.pi * fc / fs)
    return d, 1 - d

def LP(fc, fs):
    d, g = one_pole(fc, fs)
    return response([g], [1, -d], fs)

def Z(fc, fs):
    d, g = one_pole(fc, fs)
    return response([d, g], [1], fs)

def HP(fc, fs):
    return Z(fc, fs) - LP(fc, fs)

def cookbook(kind, fc, fs, q=1.0):
    w0 = 2 * np.pi * fc / fs
    alpha = np.sin(w0) / (2 * q)
    c = np.cos(w0)
    if kind == 'lp':
        b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
    else:
        b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
    return response(b, [1 + alpha, -2 * c, 1 - alpha], fs)

def cascade(base, factor):
    fs = base * factor
    theta = np.pi * base / fs
    alpha = np.sin(theta) * 0.5
    c = np.cos(theta)
    b = [(1 - c) / (2 * (1 + alpha)), (1 - c) / (1 + alpha), (1 - c) / (2 * (1 + alpha))]
    a = [1, -2 * c / (1 + alpha), (1 - alpha) / (1 + alpha)]
    return response(b, a, fs) ** 6

def input_stage(fs, bright):
    h = HP(129, fs) ** 8
    if bright:
        h = h * HP(165, fs) ** 6 * 1.92
    mid = 0.5124 * LP(3020, fs) * HP(430, fs) + Z(3020, fs) * Z(430, fs)
    return h * mid * 0.7023 * mid * LP(7500, fs) ** 4

def tone_stack(fs, controls):
    ranges = [(-1, 2.5, 90, 200), (-1, 1, 200, 1600), (-1, 2.5, 1600, 5000), (-1, 2, 5000, 7500), (-1, 1, 700, 900)]
    bands, dries = [], []
    for (lo, hi, flo, fhi), x in zip(ranges, controls):
        gain = (1 - x) * lo + x * hi
        bands.append(gain * LP(fhi, fs) ** 2 * HP(flo, fs) ** 2)
        dries.append(Z(flo, fs) ** 2 * Z(fhi, fs) ** 2)
    first = bands[0] + bands[1] + bands[2] + dries[0] * dries[1] * dries[2]
    second = bands[3] + bands[4] + dries[3] * dries[4]
    return (first * second) ** 3 * HP(35, fs) ** 8 * LP(12000, fs) ** 8 * 0.25023

for case in sys.argv[2:]:
    p = case.split(':')
    if p[0] == 'cut':
        h = cookbook(p[2], float(p[3]), float(p[1]))
    elif p[0] == 'cascade':
        h = cascade(float(p[1]), float(p[2]))
    elif p[0] == 'input':
        h = input_stage(float(p[1]), p[2] == '1')
    else:
        h = tone_stack(float(p[1]), [float(v) for v in p[2:7]])
    print(' '.join('%.12f' % (20 * np.log10(max(abs(v), 1e-300))) for v in h))
)PY";
    }
}
