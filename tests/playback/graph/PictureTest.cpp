#include "GraphTestProcessors.h"

#include "playback/graph/BoolPluginParameter.h"
#include "playback/graph/EnumPluginParameter.h"
#include "playback/graph/FilePluginParameter.h"
#include "playback/graph/InternalPluginPanel.h"
#include "playback/graph/MidiInputPlugin.h"
#include "playback/graph/MidiInputPluginEditor.h"
#include "playback/graph/PluginParamEditor.h"
#include "playback/graph/PluginSettings.h"
#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"

#include <gtest/gtest.h>

namespace pvl::test
{
    namespace
    {
        constexpr int pictureTolerance = 12;
        constexpr double maxDifferingShare = 0.004;

        juce::File findPictureFolder()
        {
            for (auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
                 dir.exists() && ! dir.isRoot(); dir = dir.getParentDirectory())
            {
                const auto candidate = dir.getChildFile ("tests/playback/graph/golden");

                if (candidate.isDirectory())
                    return candidate;
            }

            return {};
        }

        bool writePng (const juce::Image& image, const juce::File& file)
        {
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream out (file);
            return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
        }

        /** Compares with the committed picture tests/playback/graph/golden/NAME.png; with
            PVL_UPDATE_GOLDENS=1 it writes the picture instead. */
        ::testing::AssertionResult matchesPicture (const juce::Image& image, const juce::String& name)
        {
            const auto folder = findPictureFolder();

            if (folder == juce::File())
                return ::testing::AssertionFailure() << "no golden folder";

            const auto file = folder.getChildFile (name + ".png");

            if (juce::SystemStats::getEnvironmentVariable ("PVL_UPDATE_GOLDENS", {}) == "1")
                return writePng (image, file) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "cannot write";

            const auto golden = juce::ImageFileFormat::loadFrom (file).convertedToFormat (juce::Image::ARGB);

            if (! golden.isValid() || golden.getWidth() != image.getWidth() || golden.getHeight() != image.getHeight())
            {
                writePng (image, juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("graph-picture-failures").getChildFile (name + ".png"));
                return ::testing::AssertionFailure() << name << ": missing golden or other size";
            }

            int differing = 0;

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto a = image.getPixelAt (x, y), b = golden.getPixelAt (x, y);

                    if (std::abs (a.getRed() - b.getRed()) > pictureTolerance || std::abs (a.getGreen() - b.getGreen()) > pictureTolerance
                        || std::abs (a.getBlue() - b.getBlue()) > pictureTolerance || std::abs (a.getAlpha() - b.getAlpha()) > pictureTolerance)
                        ++differing;
                }

            if (differing > maxDifferingShare * image.getWidth() * image.getHeight())
            {
                writePng (image, juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("graph-picture-failures").getChildFile (name + ".png"));
                return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ";
            }

            return ::testing::AssertionSuccess();
        }

        juce::Image snapshot (juce::Component& c, juce::Colour background)
        {
            juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
            juce::Graphics g (image);
            g.fillAll (background);
            c.paintEntireComponent (g, true);
            return image;
        }

        /** Installs one theme as the desktop's default for the life of the scope. */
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

    class GraphPictures : public ::testing::TestWithParam<bool> {};

    TEST_P (GraphPictures, ParameterControlsPanelAndMidiInputEditor)
    {
        const auto dark = GetParam();
        const juce::String themeName (dark ? "dark" : "light");
        ThemeScope scope (dark);
        const auto background = scope.theme->editorPanelColour;

        // The four controls side by side.
        PluginParameter knob ("mix", "Mix", " %", 0.4f, 0.0f, 1.0f, 0.0f, 100.0f);
        BoolPluginParameter onOff ("on", "Enabled");
        EnumPluginParameter mode ("mode", "Mode", { "Warm", "Bright", "Dark" }, 1, 140);
        FilePluginParameter file ("ir", "Impulse", { "Small Room", "Hall" }, "test.picture.recent", "*.wav");

        juce::Component row;
        std::vector<std::unique_ptr<PluginParamEditor>> controls;
        int x = 0, height = 0;

        for (auto* p : std::initializer_list<PluginParameter*> { &knob, &onOff, &mode, &file })
        {
            controls.emplace_back (p->createEditor());
            controls.back()->setTopLeftPosition (x, 0);
            row.addAndMakeVisible (*controls.back());
            x += controls.back()->getWidth() + 8;
            height = juce::jmax (height, controls.back()->getHeight());
        }

        row.setSize (x, height);
        EXPECT_TRUE (matchesPicture (snapshot (row, background), "param_controls_" + themeName));

        TestInternalPlugin plugin;
        InternalPluginPanel panel (plugin);
        panel.setSize (380, 440);
        EXPECT_TRUE (matchesPicture (snapshot (panel, background), "plugin_panel_" + themeName));

        auto& settings = PluginSettings::getMain();
        settings.removeValue (MidiInputPluginEditor::widthKey);
        settings.setValue (MidiInputPluginEditor::channelKey, 2);
        MidiInputPlugin node;
        node.keyboardState.noteOn (2, 60, 1.0f);
        std::unique_ptr<juce::AudioProcessorEditor> editor (node.createEditor());
        editor->setSize (600, editor->getHeight());
        EXPECT_TRUE (matchesPicture (snapshot (*editor, background), "midi_input_editor_" + themeName));
        editor.reset();
    }

    INSTANTIATE_TEST_SUITE_P (Themes, GraphPictures, ::testing::Values (false, true));
}
