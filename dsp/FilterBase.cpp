#include "dsp/FilterBase.h"

#include <cstdint>
#include <cstring>

namespace cmn
{
    namespace
    {
        constexpr float parameterScale = 127.0f;

        // Rounds to the nearest integer, ties to even, by the classic trick of adding 1.5 x 2^52
        // in double precision and reading the low 32 bits of the mantissa.
        int roundHalfToEven (double v) noexcept
        {
            const double shifted = v + 6755399441055744.0;
            std::int64_t bits;
            std::memcpy (&bits, &shifted, sizeof (bits));
            return static_cast<int> (static_cast<std::uint32_t> (bits & 0xffffffff));
        }
    }

    FilterBase::FilterBase (float sr, int size, void* ownerToKeep)
        : blockSize (size), owner (ownerToKeep)
    {
        FilterBase::setSampleRate (sr);
    }

    FilterBase::~FilterBase() = default;

    void FilterBase::setSampleRate (float newSampleRate)
    {
        sampleRate = newSampleRate;
        sampleRateInt = static_cast<int> (newSampleRate);
        sampleRateInverse = newSampleRate != 0.0f ? 1.0f / newSampleRate : 0.0f;
    }

    void FilterBase::setBlockSize (int newBlockSize)        { blockSize = newBlockSize; }
    void FilterBase::bypassChanged (bool)                   {}
    void FilterBase::reset()                                {}
    bool FilterBase::isProcessingSuspended() const          { return false; }
    void FilterBase::processSamples (const float*, const float*, float*, float*, int) {}
    void FilterBase::setParameter (int, int)                {}
    int FilterBase::getParameter (int) const                { return 0; }
    void FilterBase::setPreset (int index)                  { presetIndex = index; }

    void FilterBase::process (juce::AudioBuffer<float>& buffer, int inputChannels)
    {
        // Belt and braces for callers that did not switch subnormals off themselves: the filters
        // also flush their own recursions, so silence reaches exact zero either way.
        const juce::ScopedNoDenormals noDenormals;

        const int numChannels = buffer.getNumChannels();
        const int n = buffer.getNumSamples();

        if (numChannels == 1)
        {
            float* left = buffer.getWritePointer (0);
            processSamples (left, nullptr, left, nullptr, n);
        }
        else if (numChannels == 2)
        {
            float* left = buffer.getWritePointer (0);
            float* right = buffer.getWritePointer (1);
            processSamples (left, inputChannels == 1 ? left : right, left, right, n);
        }
    }

    void FilterBase::setParameterNormalised (int index, float value)
    {
        setParameter (index, roundHalfToEven (static_cast<double> (value) * parameterScale));
    }

    float FilterBase::getParameterNormalised (int index) const
    {
        return juce::jlimit (0.0f, 1.0f, static_cast<float> (getParameter (index)) / parameterScale);
    }

    bool FilterBase::applyPresetRow (int index, const int* table, int numRows, int numColumns)
    {
        if (index == presetIndex || index < 0 || index >= numRows)
            return false;

        const int* row = table + index * numColumns;

        for (int i = 0; i < numColumns; ++i)
            setParameter (i, row[i]);

        presetIndex = index;
        return true;
    }
}
