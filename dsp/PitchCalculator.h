#pragma once

#include "dsp/FftImpl.h"

#include <vector>

namespace cmn
{
    /** Estimates the fundamental frequency and the level of one window of 4096 mono samples;
        the detector behind both tuners.

        The method is a normalised square-difference detector with key-maximum picking: the
        autocorrelation of the window is computed through the FFT (zero-padded, so that it is
        linear rather than circular), normalised lag by lag by the energy of the overlapping
        parts, and the first of the high correlation peaks gives the period, refined by
        parabolic interpolation. Each calculator belongs to one thread; a call allocates nothing.
    */
    class PitchCalculator
    {
    public:
        /** Samples per analysed window. */
        static constexpr int windowSize = 4096;

        /** Lags 1 .. lagCount are examined. */
        static constexpr int lagCount = windowSize / 2;

        /** Creates a calculator for the given sample rate (the first argument is not used). */
        PitchCalculator (float unused, float sampleRate);

        /** Destructor. */
        virtual ~PitchCalculator();

        /** Analyses windowSize samples: sets the frequency (Hz) and the level (dB on the calculator's
            own scale, -120 .. 0) and returns whether the estimate passes the calculator's own test:
            20 to 4000 Hz, a clear periodicity, and a level 50 dB above the quietest seen so far. */
        bool calculate (const float* samples, float& frequency, float& level) noexcept;

        /** The clarity (peak height of the normalised correlation, -1 .. 1) of the last call. */
        float getClarity() const noexcept              { return clarity; }

        /** The lowest level returned so far (0 before any call). */
        float getQuietestLevel() const noexcept        { return quietestLevel; }

    private:
        int findKeyMaxima() noexcept;

        float sampleRate;
        std::vector<float> correlation;   // index i holds lag i + 1
        std::vector<int> peaks;
        int numPeaks = 0;
        float quietestLevel = 0.0f;
        float clarity = 0.0f;
        FftImpl fft;
        std::vector<float> workSignal;
        std::vector<float> spectrumRe, spectrumIm, zeroImaginary;
        std::vector<float> window;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchCalculator)
    };
}
