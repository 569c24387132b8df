#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace pvl
{
    /** One channel of float samples, shared by counted reference (a prepared impulse). */
    class FloatBuffer : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<FloatBuffer>;

        explicit FloatBuffer (size_t length) : samples (length, 0.0f) {}
        ~FloatBuffer() override = default;

        std::vector<float> samples;
    };
}
