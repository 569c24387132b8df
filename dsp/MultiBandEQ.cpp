#include "dsp/MultiBandEQ.h"

#include <charconv>
#include <cmath>
#include <complex>
#include <string>

namespace cmn
{
    namespace
    {
        constexpr double tenBandRanges[][2] = { { 20, 40 }, { 40, 80 }, { 80, 160 }, { 160, 320 }, { 320, 640 },
                                                { 640, 1250 }, { 1250, 2500 }, { 2500, 5000 }, { 5000, 10000 },
                                                { 10000, 20000 } };
        constexpr double sixBandRanges[][2] = { { 20, 60 }, { 60, 240 }, { 240, 2160 }, { 2160, 3840 },
                                                { 3840, 6160 }, { 6160, 17840 } };
        constexpr double defaultQ = 0.7071;

        double dbToLinear (double db)   { return db <= -100.0 ? 0.0 : std::pow (10.0, db / 20.0); }

        /** A number attribute; a missing, malformed or non-finite value gives the default. The
            text is read in the "C" form, without JUCE's reader, which overflows on long exponents. */
        double readNumber (const juce::XmlElement& e, const char* name, double fallback)
        {
            if (! e.hasAttribute (name))
                return fallback;

            const auto text = e.getStringAttribute (name).trim().toStdString();
            const auto* first = text.data();
            const auto* last = first + text.size();

            if (first != last && *first == '+')
                ++first;

            double v = 0.0;
            const auto [end, error] = std::from_chars (first, last, v);
            juce::ignoreUnused (end);
            return error == std::errc() && std::isfinite (v) ? v : fallback;
        }
    }

    //==============================================================================
    MultiBandEQ::MultiBandEQ (int numBands)
    {
        if (numBands > 0)
            setBandLayout (1, numBands, false);
    }

    MultiBandEQ::~MultiBandEQ()
    {
        stopTimer();
    }

    std::unique_ptr<MultiBandEQ::EQBand> MultiBandEQ::makeBand (double low, double high, double rate)
    {
        auto band = std::make_unique<EQBand>();
        band->type = EqProcessor::peak;
        band->frequency = low + (high - low) / 2.0;
        band->lowEdge = low;
        band->highEdge = high;
        band->sampleRate = rate;
        band->q = defaultQ;
        band->gain = 1.0;
        band->updateCoefficients();
        return band;
    }

    void MultiBandEQ::swapBands (juce::OwnedArray<EQBand>& newBands)
    {
        {
            const juce::ScopedLock sl (bandLock);
            bands.swapWith (newBands);
        }

        newBands.clear();   // the old bands, deleted outside the lock
    }

    void MultiBandEQ::setBandLayout (int layoutKind, int count, bool notify)
    {
        if (count < 1)
            count = bands.size();

        gainLeft.setCurrentAndTargetValue (1.0f);
        gainRight.setCurrentAndTargetValue (1.0f);

        const bool ten = layoutKind == 1 && count == 10;
        const auto* ranges = ten ? tenBandRanges : sixBandRanges;
        const int numRanges = ten ? (int) std::size (tenBandRanges) : (int) std::size (sixBandRanges);

        juce::OwnedArray<EQBand> newBands;

        for (int i = 0; i < numRanges; ++i)
            newBands.add (makeBand (ranges[i][0], ranges[i][1], sampleRate).release());

        minFrequency = (float) ranges[0][0];
        maxFrequency = (float) ranges[numRanges - 1][1];
        swapBands (newBands);

        if (notify)
            listeners.call ([this] (Listener& l) { l.bandsRebuilt (this); });
    }

    void MultiBandEQ::copySettingsTo (MultiBandEQ& destination) const
    {
        destination.setActive (isActive());
        destination.sampleRate = sampleRate;
        destination.maxGainDb = maxGainDb;
        destination.minFrequency = minFrequency;
        destination.maxFrequency = maxFrequency;
        destination.setGainDb (getGainDb());

        juce::OwnedArray<EQBand> copies;

        for (const auto* b : bands)
        {
            auto band = std::make_unique<EQBand>();
            band->type = b->type;
            band->frequency = b->frequency;
            band->lowEdge = b->lowEdge;
            band->highEdge = b->highEdge;
            band->sampleRate = b->sampleRate;
            band->q = b->q;
            band->gain = b->gain;
            band->updateCoefficients();
            copies.add (band.release());
        }

        destination.swapBands (copies);
    }

    //==============================================================================
    void MultiBandEQ::prepare (double newSampleRate)
    {
        setSampleRate (newSampleRate);
        const auto rampLength = std::floor (newSampleRate * 0.05) / newSampleRate;

        for (auto* g : { &gainLeft, &gainRight })
        {
            g->reset (newSampleRate, rampLength);
            g->setCurrentAndTargetValue (g->getTargetValue());
        }

        prepared = true;
    }

    void MultiBandEQ::setSampleRate (double newSampleRate)
    {
        if (newSampleRate == sampleRate || ! (newSampleRate > 0.0))
            return;

        const juce::ScopedLock sl (bandLock);
        sampleRate = newSampleRate;

        for (auto* band : bands)
        {
            band->sampleRate = newSampleRate;
            band->updateCoefficients();
        }
    }

    void MultiBandEQ::processBlock (juce::AudioBuffer<float>& buffer) noexcept
    {
        if (active.load() == 0)
            return;

        const auto n = buffer.getNumSamples();

        if (n <= 0)
            return;

        if (buffer.getNumChannels() >= 1)
        {
            const juce::ScopedLock sl (bandLock);
            auto* samples = buffer.getWritePointer (0);

            for (auto* band : bands)
                band->filterLeft.processSamples (samples, n);

            gainLeft.applyGain (samples, n);
        }

        if (buffer.getNumChannels() >= 2)
        {
            const juce::ScopedLock sl (bandLock);
            auto* samples = buffer.getWritePointer (1);

            for (auto* band : bands)
                band->filterRight.processSamples (samples, n);

            gainRight.applyGain (samples, n);
        }
    }

    //==============================================================================
    void MultiBandEQ::setGainDb (float db)
    {
        const auto linear = (float) juce::jlimit (0.0, 100.0, dbToLinear (std::isfinite (db) ? db : 0.0f));

        for (auto* g : { &gainLeft, &gainRight })
        {
            if (prepared && isActive())
                g->setTargetValue (linear);
            else
                g->setCurrentAndTargetValue (linear);
        }
    }

    float MultiBandEQ::getGainDb() const
    {
        const auto g = gainLeft.getTargetValue();
        return g <= 0.0f ? -100.0f : juce::jmax (-100.0f, 20.0f * std::log10 (g));
    }

    float MultiBandEQ::getBandGainDb (int index) const
    {
        const auto g = bands[index]->gain;
        return g <= 0.0 ? -100.0f : (float) juce::jmax (-100.0, 20.0 * std::log10 (g));
    }

    void MultiBandEQ::setBandType (int index, int type)
    {
        auto* band = bands[index];

        if (band == nullptr || band->type == type)
            return;

        notifyLater();
        const juce::ScopedLock sl (bandLock);
        band->type = type;
        band->updateCoefficients();
    }

    void MultiBandEQ::setBandFrequencyAndGain (int index, double frequency, float gainDb)
    {
        auto* band = bands[index];
        const auto gain = dbToLinear (gainDb);

        if (band == nullptr || ! std::isfinite (frequency) || ! std::isfinite (gain)
             || (band->frequency == frequency && band->gain == gain))
            return;

        notifyLater();
        const juce::ScopedLock sl (bandLock);
        band->frequency = frequency;
        band->gain = gain;
        band->updateCoefficients();
    }

    void MultiBandEQ::setBandQ (int index, double q)
    {
        auto* band = bands[index];

        if (band == nullptr || ! std::isfinite (q) || band->q == q)
            return;

        notifyLater();
        const juce::ScopedLock sl (bandLock);
        band->q = q;
        band->updateCoefficients();
    }

    void MultiBandEQ::notifyLater()
    {
        stopTimer();
        startTimer (notifyDelayMs);
    }

    void MultiBandEQ::timerCallback()
    {
        stopTimer();
        listeners.call ([this] (Listener& l) { l.parametersChanged (this); });
    }

    //==============================================================================
    double MultiBandEQ::magnitudeOf (const EQBand& band, double frequency)
    {
        const auto w = 2.0 * juce::MathConstants<double>::pi * frequency / band.sampleRate;
        const auto z = std::pow (std::complex<double> (2.71828183, 0.0), std::complex<double> (0.0, w));
        const auto* r = band.response;
        const auto num = r[0] + r[1] / z + r[2] / (z * z);
        const auto den = r[3] + r[4] / z + r[5] / (z * z);
        const auto h = num / den;
        return std::hypot (h.real(), h.imag());
    }

    double MultiBandEQ::getBandMagnitude (int index, double frequency) const
    {
        return magnitudeOf (*bands[index], frequency);
    }

    double MultiBandEQ::getBandDisplayMagnitude (int index, double frequency) const
    {
        const auto& band = *bands[index];
        const auto m = magnitudeOf (band, frequency);
        return band.type >= EqProcessor::lowShelf && band.type <= EqProcessor::peak ? m : m * band.gain;
    }

    juce::String MultiBandEQ::getTypeName (int type, bool shortName)
    {
        static const char* const shortNames[] = { "L.Pass", "H.Pass", "Band", "Notch", "None", "L.Shelf", "H.Shelf", "Peak" };
        static const char* const longNames[] = { "Low Pass filter", "High Pass filter", "Band Pass filter", "Notch filter",
                                                 "All Pass filter", "Low Shelf filter", "High Shelf filter", "Peak filter" };

        if (type < 1 || type > 8)
            return {};

        return shortName ? shortNames[type - 1] : longNames[type - 1];
    }

    //==============================================================================
    void MultiBandEQ::writeXml (juce::XmlElement& parent) const
    {
        auto* e = parent.createNewChildElement (xmlTag);
        e->setAttribute ("ver", 1);
        e->setAttribute ("bands", bands.size());
        e->setAttribute ("active", isActive() ? 1 : 0);
        e->setAttribute ("gain", juce::String ((double) getGainDb(), 2));

        for (const auto* band : bands)
        {
            auto* b = e->createNewChildElement ("band");
            b->setAttribute ("type", band->type);
            b->setAttribute ("freq", juce::String (std::round (band->frequency), 1));
            b->setAttribute ("q", juce::String (band->q, 4));
            b->setAttribute ("gain", juce::String (band->gain, 4));
        }
    }

    void MultiBandEQ::readXml (const juce::XmlElement& parent)
    {
        const auto* e = parent.getChildByName (xmlTag);

        if (e == nullptr)
        {
            setBandLayout (1, 0, true);
            return;
        }

        const auto storedVersion = readNumber (*e, "ver", 1.0);
        const auto version = std::abs (storedVersion) < 1000.0 ? (int) storedVersion : 0;
        const auto count = readNumber (*e, "bands", (double) bands.size());
        setActive (e->getBoolAttribute ("active", true));
        setBandLayout (version, count >= 1.0 && count <= 1000.0 ? (int) count : 0, false);
        setGainDb ((float) readNumber (*e, "gain", 1.0));

        const auto minGain = std::pow (10.0, -maxGainDb / 20.0), maxGain = std::pow (10.0, maxGainDb / 20.0);
        juce::OwnedArray<EQBand> newBands;

        for (const auto* band : bands)
        {
            auto copy = makeBand (band->lowEdge, band->highEdge, sampleRate);
            newBands.add (copy.release());
        }

        for (const auto* b : e->getChildWithTagNameIterator ("band"))
        {
            const auto frequency = readNumber (*b, "freq", 0.0);

            for (auto* band : newBands)
            {
                if (band->lowEdge <= frequency && frequency < band->highEdge)
                {
                    const auto type = readNumber (*b, "type", 8.0);
                    band->type = std::abs (type) < 1000.0 ? (int) type : 0;
                    band->sampleRate = sampleRate;
                    band->frequency = frequency;
                    band->q = juce::jlimit (minimumFileQ, maximumFileQ, readNumber (*b, "q", defaultQ));
                    band->gain = juce::jlimit (minGain, maxGain, readNumber (*b, "gain", 1.0));
                    band->updateCoefficients();
                    break;
                }
            }
        }

        swapBands (newBands);
        listeners.call ([this] (Listener& l) { l.bandsRebuilt (this); });
    }
}
