#include "playback/synth/soundfont/SoundFontManager.h"

#include <gtest/gtest.h>

namespace pvl
{
    namespace
    {
        /** FluidSynth's preset list of a file ("inst 1"), as "bbb-ppp name" lines; empty when it is not installed. */
        juce::StringArray fluidSynthPresets (const juce::File& sf2)
        {
            const auto commands = juce::File::createTempFile ("txt");
            commands.replaceWithText ("inst 1\n");
            juce::ChildProcess fluid;
            juce::StringArray lines;
            if (fluid.start (juce::StringArray { "fluidsynth", "-n", "-i", "-q", "-a", "file", "-o", "audio.file.name=/dev/null",
                                                 "-f", commands.getFullPathName(), sf2.getFullPathName() },
                             juce::ChildProcess::wantStdOut))
            {
                lines.addLines (fluid.readAllProcessOutput());
                fluid.waitForProcessToFinish (20000);
            }
            commands.deleteFile();
            lines.removeEmptyStrings();
            return lines;
        }

        juce::StringArray ourPresets (const juce::File& sf2)
        {
            auto* loader = SoundFontManager::acquireInstance (0);
            auto* font = static_cast<SoundFont*> (loader->loadSoundFont (sf2.getFullPathName()));
            juce::StringArray lines;
            if (font != nullptr)
            {
                std::vector<std::tuple<int, int, juce::String>> all;
                for (auto& bank : font->banks)
                    for (auto& preset : bank->presets)
                        all.emplace_back (bank->bankNumber, preset->getProgramNumber(), preset->getName());
                std::sort (all.begin(), all.end(), [] (auto& a, auto& b) { return std::tie (std::get<0> (a), std::get<1> (a)) < std::tie (std::get<0> (b), std::get<1> (b)); });
                for (auto& [bank, program, name] : all)
                    lines.add (juce::String (bank).paddedLeft ('0', 3) + "-" + juce::String (program).paddedLeft ('0', 3) + " " + name);
                font->release();
            }
            loader->release();
            return lines;
        }
    }

    TEST (FluidSynthOracle, GeneralMidiBanksImportTheSamePresetsAsFluidSynth)
    {
        struct Bank { const char* path; int presets; };
        for (const Bank& bank : { Bank { "/usr/share/sounds/sf2/TimGM6mb.sf2", 136 }, Bank { "/usr/share/sounds/sf2/FluidR3_GM.sf2", 189 } })
        {
            const juce::File file (bank.path);
            if (! file.existsAsFile())
                GTEST_SKIP() << bank.path << " is not installed";
            const auto theirs = fluidSynthPresets (file);
            if (theirs.isEmpty())
                GTEST_SKIP() << "fluidsynth is not installed";
            const auto ours = ourPresets (file);
            EXPECT_EQ (ours.size(), bank.presets) << bank.path;
            EXPECT_EQ (ours, theirs) << bank.path;
        }
    }
}
