#include "playback/effects/FilterConvolver.h"
#include "playback/effects/IRCalculation.h"

#include "app/BinaryResources.h"

#include <cmath>

namespace pvl
{
    FilterConvolver::FilterConvolver (float rate, int size, void* ownerPointer)
        : cmn::FilterBase (rate, size, ownerPointer)
    {
        agents.push_back (std::make_unique<IRAgent> (*this, 0, 0));
        agents.push_back (std::make_unique<IRAgent> (*this, 1, 1));

        for (auto& a : agents)
            agentPointers.push_back (a.get());

        {
            const juce::ScopedLock sl (settingsLock);
            headBlockSize = 1;

            if (size >= 2)
                while (headBlockSize < (std::uint64_t) size)
                    headBlockSize *= 2;

            tailBlockSize = std::max<std::uint64_t> (8192, 2 * headBlockSize);
        }

        // Blocks longer than this run in pieces.
        capacity = std::max (1, size);
        wetBuffer.setSize (2, capacity);
        routeScratch.assign ((size_t) capacity, 0.0f);

        for (auto* a : agentPointers)
            a->prepare();

        if (presetIndex != defaultImpulse)
            setPreset (defaultImpulse);
    }

    FilterConvolver::~FilterConvolver()
    {
        {
            const juce::ScopedLock sl (calculationLock);
            calculation.reset();
        }

        agentPointers.clear();
        agents.clear();
    }

    std::uint64_t FilterConvolver::getHeadBlockSize() const
    {
        const juce::ScopedLock sl (settingsLock);
        return headBlockSize;
    }

    std::uint64_t FilterConvolver::getTailBlockSize() const
    {
        const juce::ScopedLock sl (settingsLock);
        return tailBlockSize;
    }

    void FilterConvolver::store (std::atomic<float>& field, float value)
    {
        const float old = field.exchange (value);

        if (std::abs (old - value) > 0.001f)
            notifyChanged();
    }

    void FilterConvolver::setWetGainDb (float dB)               { store (wetGainDb, dB); }
    void FilterConvolver::setBalance (float value)              { store (balance, value); }
    void FilterConvolver::setLowCutFrequency (float hz)         { store (lowCutFrequency, hz); }
    void FilterConvolver::setHighCutFrequency (float hz)        { store (highCutFrequency, hz); }
    void FilterConvolver::setNormalisationGainDb (float dB)     { store (normalisationGainDb, dB); }

    void FilterConvolver::enableNormalisation()
    {
        if (! normalise.exchange (true))
            notifyChanged();
    }

    const juce::StringArray& FilterConvolver::getBuiltInImpulseNames()
    {
        static const juce::StringArray names { "Ampeg SVT", "Carvin XV", "EVH 5150", "Fender Blues Deluxe", "Fender Super Twin",
                                               "Marshall 1960A", "Marshall 1960B", "Mesa Rectifier", "Orange PPC" };
        return names;
    }

    IRAgent* FilterConvolver::findAgent (juce::int64 in, juce::int64 out) const noexcept
    {
        for (auto* a : agentPointers)
            if (a->getInputChannel() == in && a->getOutputChannel() == out)
                return a;

        return nullptr;
    }

    void FilterConvolver::setPreset (int index)
    {
        if ((unsigned int) index > 8u)
            index = 0;

        if (index == presetIndex)
            return;

        juce::MemoryBlock block;

        if (! cmn::BinaryResources::load (firstImpulseResource + index, block))
            return;

        for (auto route : { std::pair<int, int> { 0, 0 }, std::pair<int, int> { 1, 1 } })
            if (auto* a = findAgent (route.first, route.second))
                a->setImpulseData (block.getData(), (int) block.getSize());

        presetIndex = index;
    }

    void FilterConvolver::setImpulseFile (const juce::File& file)
    {
        for (auto route : { std::pair<int, int> { 0, 0 }, std::pair<int, int> { 1, 1 } })
            if (auto* a = findAgent (route.first, route.second))
                a->setImpulseFile (file);

        presetIndex = -1;
    }

    void FilterConvolver::setImpulseData (const void* bytes, int size)
    {
        for (auto route : { std::pair<int, int> { 0, 0 }, std::pair<int, int> { 1, 1 } })
            if (auto* a = findAgent (route.first, route.second))
                a->setImpulseData (bytes, size);

        presetIndex = -1;
    }

    void FilterConvolver::recalculate()
    {
        const juce::ScopedLock sl (calculationLock);
        calculation.reset();
        calculation = std::make_unique<IRCalculation> (*this);
    }

    void FilterConvolver::waitForCalculation()
    {
        const juce::ScopedLock sl (calculationLock);

        if (calculation != nullptr)
            calculation->waitForThreadToExit (-1);
    }

    void FilterConvolver::reset()
    {
        // The buffers stay: a block after a reset finds them sized for it.
        wetBuffer.clear();
        std::fill (routeScratch.begin(), routeScratch.end(), 0.0f);
    }

    void FilterConvolver::process (juce::AudioBuffer<float>& buffer, int inputChannels)
    {
        const int n = buffer.getNumSamples();

        for (int done = 0; done < n;)
        {
            const int len = std::min (capacity, n - done);
            processPiece (buffer, done, len, inputChannels);
            done += len;
        }

        for (int c = std::max (0, inputChannels); c < buffer.getNumChannels(); ++c)
            if (! buffer.hasBeenCleared())
                buffer.clear (c, 0, n);
    }

    void FilterConvolver::processPiece (juce::AudioBuffer<float>& buffer, int start, int n, int inputChannels) noexcept
    {
        const int numChannels = buffer.getNumChannels();
        wetBuffer.clear();

        if (inputChannels >= 1 && numChannels >= 1)
        {
            float g = 1.0f;

            if (normalise.load())
            {
                const float db = normalisationGainDb.load();
                g = db <= -100.0f ? 0.0f : std::pow (10.0f, db / 20.0f);
            }

            // Left input is channel 0; the right input is channel 1 for two inputs, else channel 0.
            for (int in = 0; in < 2; ++in)
                for (int out = 0; out < 2; ++out)
                {
                    auto* agent = findAgent (in, out);

                    if (agent == nullptr || agent->getConvolver() == nullptr || in >= std::min (inputChannels, 2)
                          || in >= numChannels || out >= numChannels)
                        continue;

                    agent->process (buffer.getReadPointer (in, start), routeScratch.data(), n);
                    float* wet = wetBuffer.getWritePointer (out);

                    for (int i = 0; i < n; ++i)
                        wet[i] += routeScratch[(size_t) i] * g;
                }
        }

        float dryTarget = 1.0f;
        const float wetDb = wetGainDb.load();
        float wetTarget = wetDb <= -100.0f ? 0.0f : std::pow (10.0f, wetDb / 20.0f);
        const float b = balance.load();

        if (b < 0.0f)
            wetTarget *= 1.0f + b;
        else if (b > 0.0f)
            dryTarget *= 1.0f - b;

        dryGain.target = dryTarget;
        wetGain.target = wetTarget;

        float s0, s1;
        dryGain.advance (n, s0, s1);

        for (int c = 0; c < numChannels; ++c)
            GainRamp::applyRamp (buffer.getWritePointer (c, start), n, s0, s1);

        wetGain.advance (n, s0, s1);

        for (int c = 0; c < 2; ++c)
            GainRamp::applyRamp (wetBuffer.getWritePointer (c), n, s0, s1);

        if (inputChannels == 1 && numChannels >= 1)
            dryMeter0.measure (buffer.getReadPointer (0, start), n);
        else if (inputChannels == 2 && numChannels >= 2)
        {
            dryMeter0.measure (buffer.getReadPointer (0, start), n);
            dryMeter1.measure (buffer.getReadPointer (1, start), n);
        }

        dryStartRamp.advance (n, s0, s1);

        for (int c = 0; c < numChannels; ++c)
            GainRamp::applyRamp (buffer.getWritePointer (c, start), n, s0, s1);

        for (int c = 0; c < std::min (2, numChannels); ++c)
            buffer.addFrom (c, start, wetBuffer, c, 0, n);

        if (numChannels == 1)
            wetMeter0.measure (wetBuffer.getReadPointer (0), n);
        else if (numChannels == 2)
        {
            wetMeter0.measure (wetBuffer.getReadPointer (0), n);
            wetMeter1.measure (wetBuffer.getReadPointer (1), n);
        }
    }
}
