#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;

    /** A free name/value pair of a track's MIDI channel description, taken over from imported
        files and kept with the score track. */
    class ChannelInfoParam
    {
    public:
        ChannelInfoParam() = default;
        virtual ~ChannelInfoParam() = default;

        const juce::String& getName() const noexcept        { return name; }
        void setName (const juce::String& newName)          { name = newName; }
        const juce::String& getValue() const noexcept       { return value; }
        void setValue (const juce::String& newValue)        { value = newValue; }

        /** Both strings empty. */
        void clear()                                        { name = {}; value = {}; }

        /** Clears the target, then gives it this name and value. */
        void copyTo (ChannelInfoParam& target) const;

        /** A new parameter from the factory with this name and value. */
        std::shared_ptr<ChannelInfoParam> clone (SongFactory& factory) const;

    private:
        juce::String name;
        juce::String value;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelInfoParam)
    };
}
