#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** The facts about the program and the machine that open the application log: version and
        build date, operating system, processor, memory and the user's language.
    */
    class SystemReport final
    {
    public:
        /** The report, one "Key: value" line each ending in a line feed, from "AppVer" to "Loc". */
        static juce::String createReport (const juce::String& versionText);

        /** The build date as day, three-letter English month and four-digit year ("5 Mar 2024"). */
        static juce::String getBuildDate();

        /** Turns a compiler date ("Mar  5 2024") into the form of getBuildDate. */
        static juce::String formatCompilerDate (const juce::String& compilerDate);

        /** The operating system's name and release. */
        static juce::String getOperatingSystemName();

        /** The processor vendor's identification text (12 characters on x86). */
        static juce::String getCpuVendor();

        /** The processor's brand text, trimmed; empty when the processor does not report one. */
        static juce::String getCpuModel();

        /** Installed physical memory in megabytes, rounded up by one. */
        static juce::int64 getMemoryMegabytes();

        /** The user's ISO 639 language code, "en" when the system names none. */
        static juce::String getLanguageCode();

        /** The language code within a POSIX locale name ("de_AT.UTF-8" gives "de"); "en" for
            an empty, "C" or "POSIX" locale. */
        static juce::String languageFromLocaleName (const juce::String& localeName);

    private:
        SystemReport() = delete;
    };
}
