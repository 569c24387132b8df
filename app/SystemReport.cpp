#include "app/SystemReport.h"

#include <cstring>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#if defined (__x86_64__) || defined (__i386__)
 #include <cpuid.h>
 #define PVL_HAS_CPUID 1
#else
 #define PVL_HAS_CPUID 0
#endif

namespace cmn
{
    namespace
    {
        constexpr juce::int64 bytesPerMegabyte = 1048576;

        // One field of the first processor entry of /proc/cpuinfo, for processors without CPUID.
        juce::String readCpuInfoField (const juce::String& key)
        {
            juce::StringArray lines;
            lines.addLines (juce::File ("/proc/cpuinfo").loadFileAsString());

            for (auto& line : lines)
                if (line.upToFirstOccurrenceOf (":", false, false).trim() == key)
                    return line.fromFirstOccurrenceOf (":", false, false).trim();

            return {};
        }

        juce::String yesNo (bool value)    { return value ? "yes" : "no"; }
    }

    juce::String SystemReport::createReport (const juce::String& versionText)
    {
        juce::String text;
        text << "AppVer: " << versionText << " " << getBuildDate() << "\n"
             << "OS: " << getOperatingSystemName() << "\n"
             << "CPU: " << getCpuVendor() << "\n"
             << "numCPU: " << juce::SystemStats::getNumCpus() << "\n"
             << "modCPU: " << getCpuModel() << "\n"
             << "Spd: " << juce::SystemStats::getCpuSpeedInMegahertz() << "\n"
             << "hasMMX: " << yesNo (juce::SystemStats::hasMMX()) << "\n"
             << "has3DNow: " << yesNo (juce::SystemStats::has3DNow()) << "\n"
             << "hasSSE: " << yesNo (juce::SystemStats::hasSSE()) << "\n"
             << "hasSSE2: " << yesNo (juce::SystemStats::hasSSE2()) << "\n"
             << "hasSSE41: " << yesNo (juce::SystemStats::hasSSE41()) << "\n"
             << "hasSSE42: " << yesNo (juce::SystemStats::hasSSE42()) << "\n"
             << "hasAVX: " << yesNo (juce::SystemStats::hasAVX()) << "\n"
             << "hasAVX2: " << yesNo (juce::SystemStats::hasAVX2()) << "\n"
             << "Mem: " << getMemoryMegabytes() << "\n"
             << "Loc: " << getLanguageCode() << "\n";
        return text;
    }

    juce::String SystemReport::getBuildDate()
    {
        return formatCompilerDate (__DATE__);
    }

    juce::String SystemReport::formatCompilerDate (const juce::String& compilerDate)
    {
        auto parts = juce::StringArray::fromTokens (compilerDate, " ", {});
        parts.removeEmptyStrings();

        if (parts.size() != 3)
            return compilerDate.trim();

        return juce::String (parts[1].getIntValue()) + " " + parts[0] + " " + parts[2];
    }

    juce::String SystemReport::getOperatingSystemName()
    {
        utsname names {};
        if (uname (&names) != 0)
            return juce::SystemStats::getOperatingSystemName();

        return juce::String (names.sysname) + " " + juce::String (names.release);
    }

    juce::String SystemReport::getCpuVendor()
    {
       #if PVL_HAS_CPUID
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
        if (__get_cpuid (0, &eax, &ebx, &ecx, &edx) != 0)
        {
            char vendor[13] = {};
            std::memcpy (vendor, &ebx, 4);
            std::memcpy (vendor + 4, &edx, 4);
            std::memcpy (vendor + 8, &ecx, 4);
            return juce::String (vendor);
        }
       #endif

        return readCpuInfoField ("vendor_id");
    }

    juce::String SystemReport::getCpuModel()
    {
       #if PVL_HAS_CPUID
        if (__get_cpuid_max (0x80000000, nullptr) >= 0x80000004)
        {
            char brand[49] = {};
            unsigned int regs[4] = {};

            for (unsigned int leaf = 0; leaf < 3; ++leaf)
            {
                __get_cpuid (0x80000002 + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
                std::memcpy (brand + leaf * 16, regs, sizeof (regs));
            }

            return juce::String (brand).trim();
        }
       #endif

        return readCpuInfoField ("model name");
    }

    juce::int64 SystemReport::getMemoryMegabytes()
    {
        struct sysinfo info {};
        if (sysinfo (&info) != 0)
            return 0;

        return (juce::int64) info.totalram * (juce::int64) info.mem_unit / bytesPerMegabyte + 1;
    }

    juce::String SystemReport::getLanguageCode()
    {
        // The same order of precedence as the C library's message catalogues; reading the
        // environment leaves the process's locale alone, which other threads may be using.
        for (auto* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
        {
            const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});
            if (value.isNotEmpty())
                return languageFromLocaleName (value);
        }

        return languageFromLocaleName ({});
    }

    juce::String SystemReport::languageFromLocaleName (const juce::String& localeName)
    {
        const auto language = localeName.initialSectionNotContaining ("_.@-").trim().toLowerCase();

        if (language.isEmpty() || language == "c" || language == "posix"
            || ! language.containsOnly ("abcdefghijklmnopqrstuvwxyz"))
            return "en";

        return language;
    }
}
