#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The settings of a Guitar Pro stream: the name of the text encoding of the file's
        strings ("UTF-8" or "ascii"). */
    class GTPSettings
    {
    public:
        explicit GTPSettings (const juce::String& charsetName) : charset (charsetName) {}
        virtual ~GTPSettings() = default;

        GTPSettings (const GTPSettings&) = default;
        GTPSettings& operator= (const GTPSettings&) = default;

        const juce::String& getCharset() const noexcept         { return charset; }
        void setCharset (const juce::String& newCharset)        { charset = newCharset; }

        static constexpr const char* utf8Charset = "UTF-8";
        static constexpr const char* asciiCharset = "ascii";

    private:
        juce::String charset;
    };
}
