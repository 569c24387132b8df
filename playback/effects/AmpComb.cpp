#include "playback/effects/AmpComb.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    AmpComb::AmpComb (double initialDepth, double delaySeconds, double inputCorner, double outputCorner)
        : depth (initialDepth), delayTime (delaySeconds), inputFollower (inputCorner), outputFollower (outputCorner)
    {
    }

    AmpComb::~AmpComb() = default;

    void AmpComb::setDepthRange (double atSilence, double atFullLevel) noexcept
    {
        depthAtSilence = atSilence;
        depthAtFullLevel = atFullLevel;
    }

    void AmpComb::prepare (double newRate)
    {
        rate = newRate > 44100.0 ? std::min (newRate, maximumRate) : 44100.0;
        spacing = std::max (1, (int) (rate * delayTime));
        bufferLength = (tapCount + 4) * spacing;
        wrapLength = (tapCount + 3) * spacing;
        buffer = std::make_unique<double[]> ((size_t) bufferLength);
        std::fill (buffer.get(), buffer.get() + bufferLength, 0.0);
        inputFollower.prepare (rate);
        outputFollower.prepare (rate);
        position = 0;
        output = 0.0;
    }

    void AmpComb::reset() noexcept
    {
        output = 0.0;
        inputFollower.reset();
        outputFollower.reset();
    }

    void AmpComb::followInput (double x) noexcept
    {
        const double e = inputFollower.lp (std::min (1.0, std::abs (x)));
        depth = ((1.0 - e) * depthAtSilence + e * depthAtFullLevel) / weightStart;
    }

    double AmpComb::process (double y) noexcept
    {
        if (buffer == nullptr)
            return y;

        if (++position >= wrapLength)
            position = 0;

        buffer[position] = y;
        const double f = outputFollower.lp (std::abs (y));

        // Weights 6 .. 1 with signs -, +, -, ... on the taps 1, 3, 5, 7, 9 and 11 spacings back.
        double sum = 0.0;

        for (int k = 0; k < tapCount / 2; ++k)
        {
            int p = position - (2 * k + 1) * spacing;

            if (p < 0)
                p += wrapLength;

            const double weight = weightStart - (double) k;
            sum += ((k & 1) != 0 ? weight : -weight) * (y - buffer[p]);
        }

        output = y + f * depth * sum;
        return output;
    }
}
