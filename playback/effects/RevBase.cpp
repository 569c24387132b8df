#include "playback/effects/RevBase.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    RevBase::RevBase()
    {
        converter.setFactor (1, 101);
        RevBase::setPreDelay (0);
        prepareBlockSize (defaultSlotSize);
    }

    RevBase::~RevBase() = default;

    void RevBase::setReverbSampleRate (float rate)
    {
        if (! (rate > 0.0f))
            return;

        reverbRate = rate;
        setFsFactors();

        if (muteOnChange)
            mute();
    }

    void RevBase::setOversamplingFactor (int newFactor)
    {
        if (newFactor > 0)
            setOversamplingFactor (newFactor, 101);
    }

    void RevBase::setOversamplingFactor (int newFactor, int converterType)
    {
        if (newFactor < 1 || newFactor > 256)
            return;

        converter.setFactor (newFactor, converterType);
        growSlots (preparedBlockSize * newFactor);
        setFsFactors();

        if (muteOnChange)
            mute();
    }

    void RevBase::setSizeFactor (float newSizeFactor)
    {
        if (! (newSizeFactor > 0.0f))
            return;

        sizeFactor = newSizeFactor;
        setFsFactors();

        if (muteOnChange)
            mute();
    }

    void RevBase::setFsFactors()
    {
        setPreDelayTime (getPreDelayTime());
    }

    void RevBase::setPreDelay (int samples)
    {
        preDelay = samples;
        preDelayTime = (float) samples * 1000.0f / getTotalSampleRate();

        if (samples >= 0)
        {
            wetDelay[0].setSize (samples);
            wetDelay[1].setSize (samples);
        }
        else
        {
            dryDelay[0].setSize (-samples);
            dryDelay[1].setSize (-samples);
        }
    }

    void RevBase::setPreDelayTime (float ms)
    {
        const float kept = ms;
        setPreDelay ((int) (getTotalSampleRate() * ms / 1000.0f));
        preDelayTime = kept;
    }

    int RevBase::getLatency() const
    {
        return (converter.getFactor() != 1 && RevSRCvt::isLibraryType (converter.getType())) ? converter.getLatency() : 0;
    }

    void RevBase::mute()
    {
        inputSlot.clear();
        outputSlot.clear();

        for (auto* d : { &dryDelay[0], &dryDelay[1], &wetDelay[0], &wetDelay[1] })
            d->clear();

        converter.reset();
    }

    void RevBase::setWet (float dB)
    {
        wetDb = dB;
        wet = std::pow (10.0f, dB / 20.0f);
        updateWet();
    }

    void RevBase::setWetLinear (float value)
    {
        wet = value;
        wetDb = value == 0.0f ? 2.0f : 20.0f * std::log10 (value);
        updateWet();
    }

    void RevBase::setDry (float dB)
    {
        dryDb = dB;
        dry = std::pow (10.0f, dB / 20.0f);
    }

    void RevBase::setDryLinear (float value)
    {
        dry = value;
        dryDb = value == 0.0f ? 2.0f : 20.0f * std::log10 (value);
    }

    void RevBase::setWidth (float newWidth)
    {
        width = newWidth;
        updateWet();
    }

    void RevBase::updateWet()
    {
        wet1 = (width * 0.5f + 0.5f) * wet;
        wet2 = (1.0f - width) * 0.5f * wet;
    }

    void RevBase::growSlots (int n)
    {
        if (inputSlot.getSize() >= n)
            return;

        inputSlot.allocate (n);
        outputSlot.allocate (n);
    }

    void RevBase::freeSlots()
    {
        inputSlot.free();
        outputSlot.free();
    }

    void RevBase::prepareBlockSize (int n)
    {
        preparedBlockSize = std::max (preparedBlockSize, n);
        growSlots (preparedBlockSize * converter.getFactor());
    }

    float RevBase::limitToHalfRate (float hz) const
    {
        return std::min (std::max (0.0f, hz), getTotalSampleRate() * 0.5f);
    }

    int RevBase::scaledLength (float length, float factor) const
    {
        const int n = (int) (length * factor);
        return n <= 0 ? 1 : n;
    }

    int RevBase::scaledPrimeLength (float length, float factor) const
    {
        int n = scaledLength (length, factor);

        if (! primeLengths || n == 1)
            return n;

        auto isAccepted = [] (int v)
        {
            if (v == 2)
                return true;

            if (v % 2 == 0)
                return false;

            const int limit = (int) std::sqrt ((double) v);

            for (int d = 3; d <= limit; d += 2)
                if (v % d == 0)
                    return false;

            return true;
        };

        while (! isAccepted (n))
            ++n;

        return n;
    }
}
