#pragma once

#include "dsp/FilterSection.h"

#include <vector>

namespace pvl
{
    /** The one-section low cut or high cut of an impulse-response route, with a one-block
        crossfade after a large jump of its corner frequency.

        The crossfade scratch is sized in prepare(); longer blocks are filtered in pieces, so
        process() never allocates.
    */
    class IREq
    {
    public:
        IREq (int type, float frequency, float q);
        virtual ~IREq() = default;

        /** Sets the rate and the block size; clears all state. The next frequency change does not crossfade. */
        void prepare (float sampleRate, int blockSize);

        void setType (int newType);
        void setGainDb (float newGainDb);
        void setFrequency (float newFrequency);
        void setFrequencyAndQ (float newFrequency, float newQ);
        void computeCoefficients();

        /** Filters in place. */
        void process (float* samples, int n) noexcept;

        /** Clears the history and any pending crossfade. */
        void reset() noexcept;

        int getType() const noexcept                { return type; }
        float getFrequency() const noexcept         { return frequency; }
        bool isCrossfadePending() const noexcept    { return crossfadePending; }
        int getSampleRate() const noexcept          { return sampleRate; }

        /** Kept in double precision, as is the history: in single precision a low cut near 40 Hz
            at 96 kHz strays a fifth of a decibel from its textbook response. */
        struct Coefficients { double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0; };
        const Coefficients& getCoefficients() const noexcept    { return coefficients; }

    private:
        struct History { double x1 = 0, x2 = 0, y1 = 0, y2 = 0; };

        static void run (const Coefficients& c, History& h, float* samples, int n) noexcept;
        void processPiece (float* samples, int n) noexcept;

        int type;
        int sectionKind = 0;
        float frequency;
        float q;
        float gainDb = 0.0f;
        Coefficients coefficients, previousCoefficients;
        History history, previousHistory;
        std::vector<float> scratch;
        int sampleRate = 44100;
        bool crossfadePending = false;
        bool suppressNextCrossfade = true;
        bool aboveLimit = false;
        bool previousAboveLimit = false;
    };
}
