#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace pvl
{
    /** A sample of a loaded sound bank, as voices see it. */
    class ISoundFontSample
    {
    public:
        virtual ~ISoundFontSample() = default;

        /** The sample points, or none while they are not loaded. Never loads: data is loaded
            when a preset that uses the sample is acquired, so that no render block decodes. */
        virtual const int16_t* getData() noexcept = 0;

        /** Told by a voice with reason 2 when the last voice lets go of the sample. */
        virtual void notify (int reason) noexcept = 0;

        /** The sample's name. */
        const juce::String& getName() const noexcept  { return name; }
        /** Sets the sample's name. */
        void setName (const juce::String& newName)    { name = newName; }

    protected:
        juce::String name;
    };
}
