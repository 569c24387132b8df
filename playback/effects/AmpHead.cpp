#include "playback/effects/AmpHead.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr double thresholdAtStart = -72.0;
        constexpr double factorAtStart = 4096.0;    // 2^(72 / 6)

        void prepareGateTimes (AmpGate& gate)
        {
            gate.setTimes (12.0, 120.0, 93.0, 0.057);
        }
    }

    AmpHead::AmpHead()
        : fillValue (std::pow (10.0, -28.2)),
          inputStage (129.0, 165.0, 430.0, 3020.0, 0.5124, 0.7023),
          comb (0.3234, 0.00075, 30.0, 12.0)
    {
        for (auto& f : dcBlockers)
            f.frequency = 1.0;

        prepareGateTimes (gate);
        gate.setThreshold (-thresholdAtStart);
        gate.setFactor (factorAtStart);
        gate.setEnabled (true);
        comb.setDepthRange (0.192, 0.0012);
    }

    AmpHead::~AmpHead() = default;

    void AmpHead::initialise()
    {
        prepareGateTimes (gate);
        gate.setThreshold (thresholdAtStart);
        gate.setFactor (factorAtStart);

        for (int k = 0; k < numChannels; ++k)
            channels[k].install (AmpChannelPreset::table[k]);

        reset();
        prepare();

        boost = 1.0;

        if (channel != 0)
        {
            channel = 0;
            reset();
        }

        requestedChannel.store (0);
        channelChangePending.store (false);
        gate.setEnabled (false);
        gain = (double) 0.1f;

        setGateThreshold ((float) thresholdAtStart);
        setBass (0.5f);
        setMiddle (0.5f);
        setTreble (0.5f);
        setPresence (0.5f);
        setContour (0.5f);
        setBright (false);
        volume = 1.0;
    }

    void AmpHead::prepare()
    {
        oversampling = std::clamp (oversampling, minimumOversampling, maximumOversampling);
        sampleRate = std::max (sampleRate, minimumSampleRate);
        oversampledRate = sampleRate * oversampling;
        factor = (double) oversampling;
        inverseFactor = 1.0 / factor;

        const double b = std::exp (-gainSmoothing / sampleRate);
        gainG = 1.0 - b;
        gainA = -b;

        for (auto& f : dcBlockers)
            f.prepare (sampleRate, dcBlockerCorner);

        gate.prepare (oversampledRate);

        for (auto& c : upsamplers)
            c.prepare (sampleRate, factor);

        for (auto& c : downsamplers)
            c.prepare (sampleRate, factor);

        inputStage.prepare (oversampledRate);
        inputStage.reset();

        for (auto& c : channels)
            c.prepare (oversampledRate);

        toneStack.prepare (oversampledRate);
        toneStack.reset();
        comb.prepare (sampleRate);
    }

    void AmpHead::reset() noexcept
    {
        std::fill (std::begin (work), std::end (work), 0.0);
        output = 0.0;
        gainState = 0.0;

        for (auto& f : dcBlockers)
            f.reset();

        gate.reset();

        for (auto& c : upsamplers)
            c.reset();

        for (auto& c : downsamplers)
            c.reset();

        inputStage.reset();

        for (auto& c : channels)
            c.reset();

        toneStack.reset();
        comb.reset();
    }

    void AmpHead::setSampleRate (double newRate)
    {
        sampleRate = newRate;
        prepare();
    }

    void AmpHead::setOversampling (unsigned int newFactor)
    {
        oversampling = newFactor;
        prepare();
    }

    void AmpHead::setChannel (float value) noexcept
    {
        const int c = std::clamp ((int) std::nearbyint (value), 0, numChannels - 1);

        if (c != requestedChannel.load (std::memory_order_relaxed))
        {
            requestedChannel.store (c, std::memory_order_relaxed);
            channelChangePending.store (true, std::memory_order_release);
        }
    }

    void AmpHead::applyPendingChannel() noexcept
    {
        if (channelChangePending.exchange (false, std::memory_order_acquire))
        {
            const int c = requestedChannel.load (std::memory_order_relaxed);

            if (c != channel)
            {
                channel = c;
                reset();
            }
        }
    }

    void AmpHead::setGain (float value) noexcept
    {
        gain = std::clamp ((double) value, 0.0, 1.0);
    }

    void AmpHead::setVolumeDb (float dB) noexcept
    {
        volume = dB > (float) silenceDb ? (double) std::pow (10.0f, 0.05f * dB) : 0.0;
    }

    float AmpHead::getVolumeDb() const noexcept
    {
        if (volume <= 0.0)
            return (float) silenceDb;

        return (float) std::max (silenceDb, 20.0 * std::log10 (volume));
    }

    double AmpHead::process (double x) noexcept
    {
        if (channelChangePending.load (std::memory_order_relaxed))
            applyPendingChannel();

        gainState = gainG * gain - gainA * gainState + AmpOnePole::epsilon;
        smoothedGain = gainState;

        comb.followInput (x);

        AmpChannel& ch = channels[channel >= 0 && channel < numChannels ? channel : 0];
        const double a = smoothedGain * (2.0 - smoothedGain);
        ch.setControls (a);

        const int n = (int) oversampling;
        work[0] = x;

        for (int i = 1; i < n; ++i)
            work[i] = fillValue;

        const bool gateOn = gate.isEnabled();
        const double floor = AmpGate::floor();
        double sum = 0.0;

        for (int i = 0; i < n; ++i)
        {
            double v = upsamplers[1].process (upsamplers[0].process (work[i])) * factor;
            const double oscillator = gate.stepOscillator();

            if (gateOn)
                gate.stepDetector (v);

            v *= boost;
            ch.processSag (v);

            double u = v;

            if (gateOn)
                u *= gate.getGateGain();

            // Inputs too small to keep the recursions out of subnormal numbers become the oscillator.
            if (std::abs (u) < floor)
                u = oscillator;

            u = inputStage.process (u);
            double c = ch.processDrive (u);
            c = toneStack.process (c);
            work[i] = downsamplers[1].process (downsamplers[0].process (c));
            sum += work[i];
        }

        double y = comb.process (sum * inverseFactor);

        for (auto& f : dcBlockers)
            y = f.hp (y);

        output = y;
        return output;
    }
}
