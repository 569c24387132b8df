#include "app/SettingsKeys.h"
#include "playback/graph/PluginSettings.h"
#include "playback/synth/InternalMidiSynth.h"
#include "playback/synth/InternalMidiSynthEditor.h"
#include "playback/synth/SFMidiSynth.h"
#include "playback/synth/SFMidiSynthEditor.h"
#include "playback/synth/Sf2Builder.h"
#include "support/GoldenPicture.h"
#include "support/TestHelpers.h"
#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"

#include <gtest/gtest.h>

namespace pvl
{
    namespace
    {
        /** Two banks: bank 0 with "One", an unnamed preset and "Three"; bank 7 with "Seven". */
        juce::File makeFont (const juce::File& file)
        {
            test::Sf2Builder b;
            const int sine = b.addSine ("sine", 2000, 100.0, 69);
            b.addPreset ("One", 0, 0, sine, {});
            b.addPreset ("", 0, 1, sine, {});
            b.addPreset ("Three", 0, 2, sine, {});
            b.addPreset ("Seven", 7, 0, sine, {});
            return b.writeTo (file);
        }

        juce::StringArray storedRecentFiles()
        {
            auto lines = juce::StringArray::fromLines (PluginSettings::getMain().getValue (SettingsKeys::sfRecentFiles));
            lines.removeEmptyStrings();
            return lines;
        }

        int countAlertsAndClose (const juce::String& title)
        {
            int found = 0;
            for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
                if (auto* w = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                    if (w->getName() == title)
                    {
                        ++found;
                        w->exitModalState (0);
                    }
            test::runMessageLoopFor (50);
            return found;
        }

        struct ThemeScope
        {
            explicit ThemeScope (bool dark)
            {
                if (dark)
                    theme = std::make_unique<cmn::DarkGrayLookAndFeel>();
                else
                    theme = std::make_unique<cmn::StandardLookAndFeel>();
                theme->updateMenuColours();
                juce::LookAndFeel::setDefaultLookAndFeel (theme.get());
            }
            ~ThemeScope()   { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
            std::unique_ptr<cmn::BaseLookAndFeel> theme;
        };
    }

    TEST (SynthEditors, InternalMidiSynthEditorFollowsAndSetsTheProgram)
    {
        InternalMidiSynth synth (44100.0);
        synth.setCurrentProgram (0);
        std::unique_ptr<juce::AudioProcessorEditor> editor (synth.createEditor());
        auto& box = dynamic_cast<InternalMidiSynthEditor&> (*editor).getInstrumentBox();
        EXPECT_EQ (editor->getWidth(), 300);
        EXPECT_EQ (editor->getHeight(), 160);
        EXPECT_EQ (box.getSelectedId(), 1);
        EXPECT_EQ (box.getText(), "Drum Kit");

        box.setSelectedId (26, juce::sendNotificationSync);
        EXPECT_EQ (synth.getCurrentProgram(), 25);

        synth.setCurrentProgram (41);
        test::runMessageLoopUntil ([&] { return box.getSelectedId() == 42; });
        EXPECT_EQ (box.getSelectedId(), 42);
    }

    TEST (SynthEditors, SoundFontLoaderEditorLoadsShowsAndRemembersFiles)
    {
        const auto folder = test::makeTempFolder ("sfedit");
        PluginSettings::getMain().removeValue (SettingsKeys::sfRecentFiles);

        SFMidiSynth synth;
        std::unique_ptr<juce::AudioProcessorEditor> owned (synth.createEditor());
        auto& editor = dynamic_cast<SFMidiSynthEditor&> (*owned);
        EXPECT_EQ (editor.getFileNameText(), "None");
        EXPECT_FALSE (editor.getVolumeSlider().isEnabled());
        EXPECT_FALSE (editor.getBankBox().isEnabled());
        EXPECT_EQ (editor.getProgramBox().getNumItems(), 0);

        // Drops: ".sf2" in any letter case is taken; anything else is refused.
        const struct { const char* name; bool taken; } drops[] = { { "a.Sf2", true }, { "b.SF2", true }, { "c.sf2", true },
                                                                  { "notes.txt", false }, { "sf2", false }, { "dir.sf2/file", false } };
        for (const auto& d : drops)
            EXPECT_EQ (editor.isInterestedInFileDrag ({ folder.getChildFile (d.name).getFullPathName() }), d.taken) << d.name;

        const auto first = makeFont (folder.getChildFile ("first.Sf2"));
        editor.filesDropped ({ first.getFullPathName() }, 0, 0);
        EXPECT_EQ (editor.getFileNameText(), first.getFullPathName());
        EXPECT_TRUE (editor.getVolumeSlider().isEnabled());
        EXPECT_EQ (editor.getVolumeSlider().getValue(), 40.0);
        EXPECT_EQ (storedRecentFiles(), juce::StringArray (first.getFullPathName()));

        // Items carry the id of their position + 1 (the import names an unnamed preset).
        EXPECT_EQ (editor.getBankBox().getNumItems(), 2);
        EXPECT_EQ (editor.getBankBox().getText(), "Bank # 0");
        EXPECT_EQ (editor.getProgramBox().getNumItems(), 3);
        EXPECT_EQ (editor.getProgramBox().getItemText (1), "Program 1");
        EXPECT_EQ (editor.getProgramBox().getItemId (2), 3);
        editor.getProgramBox().setSelectedId (3, juce::sendNotificationSync);
        EXPECT_EQ (synth.getCurrentProgram(), 2);
        editor.getBankBox().setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (synth.getBank(), 1);
        EXPECT_EQ (editor.getProgramBox().getText(), "Seven");
        editor.getVolumeSlider().setValue (25.0, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (synth.getGain(), 2.5f);

        // A failing file: the message box, the previous file stays shown and remembered.
        const auto broken = folder.getChildFile ("broken.sf2");
        broken.replaceWithText ("not a font");
        EXPECT_FALSE (editor.loadFile (broken.getFullPathName()));
        test::runMessageLoopFor (50);
        EXPECT_EQ (countAlertsAndClose ("Couldn't load"), 1);
        EXPECT_EQ (editor.getFileNameText(), first.getFullPathName());
        EXPECT_EQ (storedRecentFiles().size(), 1);

        // Eleven files: the oldest leaves; loading a listed one moves it to the top.
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE (editor.loadFile (makeFont (folder.getChildFile ("f" + juce::String (i) + ".sf2")).getFullPathName()));
        auto stored = storedRecentFiles();
        EXPECT_EQ (stored.size(), 10);
        EXPECT_FALSE (stored.contains (first.getFullPathName()));
        EXPECT_EQ (stored[0], folder.getChildFile ("f9.sf2").getFullPathName());
        ASSERT_TRUE (editor.loadFile (folder.getChildFile ("f3.sf2").getFullPathName()));
        stored = storedRecentFiles();
        EXPECT_EQ (stored.size(), 10);
        EXPECT_EQ (stored[0], folder.getChildFile ("f3.sf2").getFullPathName());
        EXPECT_EQ (stored.indexOf (folder.getChildFile ("f3.sf2").getFullPathName(), false, 1), -1);

        // A second editor starts from the shared list.
        SFMidiSynth other;
        std::unique_ptr<juce::AudioProcessorEditor> second (other.createEditor());
        EXPECT_EQ (dynamic_cast<SFMidiSynthEditor&> (*second).getRecentFiles().getAllFilenames(), stored);
    }

    class SynthEditorPictures : public ::testing::TestWithParam<bool> {};

    TEST_P (SynthEditorPictures, BothEditors)
    {
        const bool dark = GetParam();
        const juce::String theme (dark ? "dark" : "light");
        ThemeScope scope (dark);
        const test::picture::GoldenFolders where { "tests/playback/synth/golden", "synth-picture-failures", 12, 0.004 };

        InternalMidiSynth internal (44100.0);
        internal.setCurrentProgram (26);
        std::unique_ptr<juce::AudioProcessorEditor> a (internal.createEditor());
        EXPECT_TRUE (test::picture::matchesGolden (a->createComponentSnapshot (a->getLocalBounds()), "internal-midi-synth-" + theme, where));

        SFMidiSynth loader;
        std::unique_ptr<juce::AudioProcessorEditor> empty (loader.createEditor());
        EXPECT_TRUE (test::picture::matchesGolden (empty->createComponentSnapshot (empty->getLocalBounds()), "soundfont-loader-empty-" + theme, where));

        const juce::File gm ("/usr/share/sounds/sf2/TimGM6mb.sf2");
        if (gm.existsAsFile())
        {
            ASSERT_TRUE (loader.loadSoundFont (gm));
            loader.setCurrentProgram (24);
            std::unique_ptr<juce::AudioProcessorEditor> full (loader.createEditor());
            EXPECT_TRUE (test::picture::matchesGolden (full->createComponentSnapshot (full->getLocalBounds()), "soundfont-loader-" + theme, where));
        }
    }

    INSTANTIATE_TEST_SUITE_P (Themes, SynthEditorPictures, ::testing::Values (false, true));
}
