#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The description of one song file format: the name the user sees (and that picks a
        writer), the file extension without its dot, and whether it is the program's own format.
    */
    class FileFormat
    {
    public:
        /** The empty format: no name, no extension, not native. */
        FileFormat() = default;

        FileFormat (const juce::String& formatName, const juce::String& fileExtension, bool isNativeFormat);
        virtual ~FileFormat();

        FileFormat (const FileFormat&) = default;
        FileFormat& operator= (const FileFormat&) = default;

        /** The name shown to the user and used to choose a writer ("GuitarPro 5", "MIDI"). */
        const juce::String& getName() const noexcept            { return name; }

        /** The extension without the dot ("gp5", "mid"). */
        const juce::String& getExtension() const noexcept       { return extension; }

        /** True only for the program's own song format. */
        bool isNative() const noexcept                          { return native; }

        /** True when both the name and the extension are empty. */
        bool isEmpty() const noexcept                           { return name.isEmpty() && extension.isEmpty(); }

    private:
        juce::String name, extension;
        bool native = false;
    };
}
