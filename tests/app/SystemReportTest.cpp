#include <gtest/gtest.h>

#include "app/SystemReport.h"

namespace
{
    using cmn::SystemReport;

    TEST (SystemReport, CompilerDateBecomesDayMonthYear)
    {
        const std::pair<const char*, const char*> cases[] = {
            { "Mar  5 2024", "5 Mar 2024" },
            { "Dec 25 2023", "25 Dec 2023" },
            { "Jan  1 2030", "1 Jan 2030" },
        };

        for (auto& [compiler, expected] : cases)
            EXPECT_EQ (SystemReport::formatCompilerDate (compiler), expected) << compiler;

        EXPECT_TRUE (SystemReport::getBuildDate().matchesWildcard ("* ??? ????", false));
    }

    TEST (SystemReport, LanguageComesFromTheLocaleName)
    {
        const std::pair<const char*, const char*> cases[] = {
            { "de_AT.UTF-8", "de" }, { "fr_FR", "fr" }, { "pt_BR@euro", "pt" }, { "ja", "ja" },
            { "C", "en" }, { "POSIX", "en" }, { "C.UTF-8", "en" }, { "", "en" }, { "123", "en" },
        };

        for (auto& [locale, expected] : cases)
            EXPECT_EQ (SystemReport::languageFromLocaleName (locale), expected) << locale;
    }

    TEST (SystemReport, ReportsTheMachineInTheFixedOrder)
    {
        const auto report = SystemReport::createReport ("4.8.7");

        juce::StringArray lines;
        lines.addLines (report);
        lines.removeEmptyStrings();

        const juce::StringArray keys { "AppVer", "OS", "CPU", "numCPU", "modCPU", "Spd", "hasMMX", "has3DNow", "hasSSE",
                                       "hasSSE2", "hasSSE41", "hasSSE42", "hasAVX", "hasAVX2", "Mem", "Loc" };
        ASSERT_EQ (lines.size(), keys.size()) << report;

        for (int i = 0; i < keys.size(); ++i)
            EXPECT_EQ (lines[i].upToFirstOccurrenceOf (": ", false, false), keys[i]) << lines[i];

        for (int i = 6; i <= 13; ++i)
        {
            const auto value = lines[i].fromFirstOccurrenceOf (": ", false, false);
            EXPECT_TRUE (value == "yes" || value == "no") << lines[i];
        }

        EXPECT_EQ (lines[0], "AppVer: 4.8.7 " + SystemReport::getBuildDate());
        EXPECT_EQ (lines[3].fromFirstOccurrenceOf (": ", false, false).getIntValue(), juce::SystemStats::getNumCpus());
        EXPECT_GT (SystemReport::getMemoryMegabytes(), 1);
        EXPECT_TRUE (SystemReport::getOperatingSystemName().startsWith ("Linux "));

       #if defined (__x86_64__) || defined (__i386__)
        EXPECT_EQ (SystemReport::getCpuVendor().length(), 12);
       #endif
        EXPECT_EQ (SystemReport::getCpuModel(), SystemReport::getCpuModel().trim());
    }
}
