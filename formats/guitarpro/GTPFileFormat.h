#pragma once

#include "formats/guitarpro/GTPSettings.h"
#include "score/doc/FileFormat.h"

#include <array>

namespace pvl
{
    /** What a Guitar Pro stream is: its format (name and extension, never native), the
        version strings a reader accepts or a writer puts at the head of a file, and the text
        encoding of the file's strings. Every Guitar Pro reader and writer carries one; it is
        set up by the stream's constructor and does not change afterwards.
    */
    class GTPFileFormat
    {
    public:
        /** Copies the settings; empty format, three empty version strings. */
        explicit GTPFileFormat (const GTPSettings& settings);
        virtual ~GTPFileFormat();

        const GTPSettings& getSettings() const noexcept                 { return settings; }
        const juce::String& getCharset() const noexcept                 { return settings.getCharset(); }
        const FileFormat& getFormat() const noexcept                    { return format; }

        /** The version string at index 0..2 (empty when not set or out of range). */
        juce::String getVersionString (int index) const;

        /** The number of version strings a stream may carry. */
        static constexpr int numVersionStrings = 3;

    protected:
        void setVersionStrings (const juce::String& first, const juce::String& second = {}, const juce::String& third = {});
        void setFormat (const juce::String& name, const juce::String& extension);
        void setCharset (const juce::String& charset)                   { settings.setCharset (charset); }

    private:
        GTPSettings settings;
        FileFormat format;
        std::array<juce::String, numVersionStrings> versions;
    };
}
