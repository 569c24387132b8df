#include <gtest/gtest.h>

#include "app/AppBase.h"
#include "app/AppGlobalHook.h"
#include "dsp/gui/EQFilterControl.h"
#include "dsp/gui/MultiBandEQEditor.h"
#include "dsp/gui/MultiBandEQPresets.h"
#include "support/TestHelpers.h"
#include "ui/CallOutDialog.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

using cmn::MultiBandEQ;
using cmn::MultiBandEQPresets;
namespace ui = pvl::test::ui;

namespace eq_presets_test
{
    struct PresetsTestApp : cmn::AppBase
    {
        int getResourceCount() const override { return 0; }
    };

    /** An app-global object whose main settings start without presets. */
    struct PresetsFixture : ::testing::Test
    {
        void SetUp() override
        {
            ui::useTheme (false);
            cmn::AppGlobalHook::setInstance (&app);
            settings = app.getSettings();
            ASSERT_NE (settings, nullptr);
            settings->removeValue (MultiBandEQPresets::settingsKey);
        }

        void TearDown() override
        {
            // Message boxes still on their way, then any left open.
            pvl::test::runMessageLoopFor (20);

            while (auto* box = ui::findOnDesktop<juce::AlertWindow>())
                delete box;

            cmn::AppGlobalHook::setInstance (nullptr);
        }

        std::unique_ptr<juce::XmlElement> stored() const    { return settings->getXmlValue (MultiBandEQPresets::settingsKey); }

        static juce::String stateOf (const MultiBandEQ& eq)
        {
            juce::XmlElement parent ("p");
            eq.writeXml (parent);
            return parent.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
        }

        /** The text of the error box the app shows next, which is then closed; empty without one. */
        static juce::String takeErrorBox()
        {
            if (! pvl::test::runMessageLoopUntil ([] { return ui::findOnDesktop<juce::AlertWindow>() != nullptr; }, 3000))
                return {};

            auto* box = ui::findOnDesktop<juce::AlertWindow>();
            const auto text = box->getDescription();
            box->exitModalState (0);
            pvl::test::runMessageLoopFor (20);
            return text;
        }

        PresetsTestApp app;
        juce::PropertiesFile* settings = nullptr;
    };
}

using eq_presets_test::PresetsFixture;

TEST_F (PresetsFixture, StoredFormSavingReplacingDeletingAndApplying)
{
    auto eq = std::make_shared<MultiBandEQ> (10);

    {
        MultiBandEQPresets panel (eq);
        panel.initialise();
        EXPECT_TRUE (panel.getNames().isEmpty());
        EXPECT_TRUE (panel.getPresets().empty());
        EXPECT_EQ (panel.getNameEditor().getText(), "EQ Settings 1");

        // Warm: one "preset" holding the equaliser's own "eq_fx" with ten bands, on disk at once.
        eq->setBandFrequencyAndGain (2, 100.0, 4.5f);
        ASSERT_TRUE (panel.savePreset ("Warm"));
        panel.storePresetList();
        auto value = stored();
        ASSERT_NE (value, nullptr);
        EXPECT_EQ (value->getTagName(), "eq_presets");
        ASSERT_EQ (value->getNumChildElements(), 1);
        const auto* warm = value->getChildElement (0);
        EXPECT_EQ (warm->getTagName(), "preset");
        EXPECT_EQ (warm->getStringAttribute ("name"), "Warm");
        ASSERT_NE (warm->getChildByName ("eq_fx"), nullptr);
        EXPECT_EQ (warm->getChildByName ("eq_fx")->getNumChildElements(), 10);
        EXPECT_FALSE (settings->needsToBeSaved());
        EXPECT_TRUE (settings->getFile().loadFileAsString().contains ("eq_presets"));

        // warm is another preset; saving Warm again replaces it where it stands.
        eq->setActive (false);
        ASSERT_TRUE (panel.savePreset ("warm"));
        eq->setActive (true);
        eq->setBandFrequencyAndGain (2, 130.0, -3.0f);
        ASSERT_TRUE (panel.savePreset ("Warm"));
        panel.storePresetList();
        value = stored();
        ASSERT_EQ (value->getNumChildElements(), 2);
        EXPECT_EQ (value->getChildElement (0)->getStringAttribute ("name"), "Warm");
        EXPECT_EQ (value->getChildElement (1)->getStringAttribute ("name"), "warm");
        EXPECT_EQ (value->getChildElement (0)->getChildByName ("eq_fx")->getChildElement (2)->getStringAttribute ("freq"), "130.0");
    }

    // A new panel reads them back in order; applying one saved while off switches the equaliser off.
    MultiBandEQPresets panel (eq);
    panel.initialise();
    EXPECT_EQ (panel.getNames().joinIntoString ("|"), "Warm|warm");
    ASSERT_TRUE (panel.loadPreset ("warm"));
    EXPECT_FALSE (eq->isActive());
    EXPECT_EQ (eq->getBandFrequency (2), 100.0);
    EXPECT_NEAR (eq->getBandGainDb (2), 4.5f, 0.01f);
    EXPECT_FALSE (panel.loadPreset ("WARM"));
    EXPECT_FALSE (panel.deletePreset ("WARM"));

    // Deleting every preset leaves an empty list in the settings.
    ASSERT_TRUE (panel.deletePreset ("Warm"));
    ASSERT_TRUE (panel.deletePreset ("warm"));
    panel.storePresetList();
    const auto value = stored();
    ASSERT_NE (value, nullptr);
    EXPECT_EQ (value->getTagName(), "eq_presets");
    EXPECT_EQ (value->getNumChildElements(), 0);

    // Presets without a name are skipped.
    settings->setValue (MultiBandEQPresets::settingsKey,
                        "<eq_presets><preset/><preset name=\"\"/><preset name=\"A\"><eq_fx/></preset></eq_presets>");
    MultiBandEQPresets skipping (eq);
    skipping.initialise();
    EXPECT_EQ (skipping.getNames().joinIntoString ("|"), "A");
}

TEST_F (PresetsFixture, DamagedPresetsAreRefusedWithAMessage)
{
    auto eq = std::make_shared<MultiBandEQ> (10);
    eq->setBandFrequencyAndGain (4, 500.0, 7.0f);
    const auto before = stateOf (*eq);

    juce::String goodBands;

    for (int i = 0; i < 10; ++i)
        goodBands << "<band type=\"8\" freq=\"" << juce::String (30 * (1 << i)) << ".0\" q=\"0.7071\" gain=\"1.0000\"/>";

    struct Case { const char* name; juce::String body; const char* reason; };
    const Case cases[] = {
        { "NoState",  "", "no equalizer settings" },
        { "Short",    "<eq_fx ver=\"1\" bands=\"10\" active=\"1\" gain=\"0.00\"><band type=\"8\" freq=\"30.0\" q=\"0.7071\" gain=\"1.0000\"/></eq_fx>",
          "holds 1 of its 10 bands" },
        { "NoGain",   "<eq_fx ver=\"1\" bands=\"10\" active=\"1\">" + goodBands + "</eq_fx>", "\"gain\"" },
        { "BadFreq",  "<eq_fx ver=\"1\" bands=\"1\" active=\"1\" gain=\"0\"><band type=\"8\" freq=\"30.0x\" q=\"1\" gain=\"1\"/></eq_fx>",
          "\"freq\"" },
        { "NaNQ",     "<eq_fx ver=\"1\" bands=\"1\" active=\"1\" gain=\"0\"><band type=\"8\" freq=\"30\" q=\"nan\" gain=\"1\"/></eq_fx>",
          "\"q\"" },
        { "Huge",     "<eq_fx ver=\"1\" bands=\"1000000\" active=\"1\" gain=\"0\">" + goodBands + "</eq_fx>", "out of range" },
    };

    juce::String list ("<eq_presets>");

    for (const auto& c : cases)
        list << "<preset name=\"" << c.name << "\">" << c.body << "</preset>";

    list << "<preset name=\"Good\"><eq_fx ver=\"1\" bands=\"10\" active=\"1\" gain=\"0.00\">" << goodBands << "</eq_fx></preset></eq_presets>";
    settings->setValue (MultiBandEQPresets::settingsKey, list);

    MultiBandEQPresets panel (eq);
    panel.initialise();
    ASSERT_EQ (panel.getNames().size(), (int) std::size (cases) + 1);

    for (const auto& c : cases)
    {
        EXPECT_FALSE (panel.loadPreset (c.name)) << c.name;
        EXPECT_EQ (stateOf (*eq), before) << c.name;
        const auto message = takeErrorBox();
        EXPECT_TRUE (message.contains (juce::String ("The preset \"") + c.name + "\" is damaged")) << message;
        EXPECT_TRUE (message.contains (c.reason)) << message;
    }

    EXPECT_TRUE (panel.loadPreset ("Good"));
    EXPECT_EQ (eq->getBandGainDb (4), 0.0f);
    pvl::test::runMessageLoopFor (50);
    EXPECT_EQ (ui::findOnDesktop<juce::AlertWindow>(), nullptr);

    // A stored list that is not XML (a truncated settings value) gives an empty list and a message.
    settings->setValue (MultiBandEQPresets::settingsKey, "<eq_presets><preset name=\"Warm\"><eq_fx ver=\"1\" ban");
    MultiBandEQPresets truncated (eq);
    truncated.initialise();
    EXPECT_TRUE (truncated.getNames().isEmpty());
    EXPECT_TRUE (takeErrorBox().contains ("presets could not be read"));
}

TEST_F (PresetsFixture, WarmSavedChangedAndReappliedThroughThePanel)
{
    auto eq = std::make_shared<MultiBandEQ> (10);
    cmn::MultiBandEQEditor editor (eq);
    ui::TestWindow window (editor, editor.getWidth(), editor.getHeight());
    editor.setTopLeftPosition (0, 0);

    const auto openPanel = [&]() -> MultiBandEQPresets*
    {
        editor.getPresetsButton().triggerClick();
        pvl::test::runMessageLoopUntil ([] { return ui::findOnDesktop<MultiBandEQPresets>() != nullptr; }, 3000);
        return ui::findOnDesktop<MultiBandEQPresets>();
    };

    eq->setBandType (1, 6);
    eq->setBandFrequencyAndGain (1, 50.0, 6.0f);
    eq->setBandQ (1, 1.2);
    const auto warmState = stateOf (*eq);

    // Saved under a typed name through the panel, which then closes.
    auto* panel = openPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_NE (ui::findOnDesktop<cmn::CallOutDialog>(), nullptr);
    panel->getNameEditor().setText ("Warm", false);
    panel->getSaveButton().triggerClick();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return ui::findOnDesktop<MultiBandEQPresets>() == nullptr; }, 3000));
    ASSERT_NE (stored(), nullptr);
    EXPECT_EQ (stored()->getNumChildElements(), 1);

    // Changed in the editor...
    editor.getTypeSelector (1).setSelectedId (8, juce::sendNotificationSync);
    editor.setBandFrequencyAndGain (1, 35.0f, -9.0f);
    editor.setBandQ (1, 5.0f);
    EXPECT_NE (stateOf (*eq), warmState);

    // ...and reapplied: the equaliser and the editor's columns come back.
    panel = openPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_EQ (panel->getNames().joinIntoString ("|"), "Warm");
    panel->getList().selectItemById (1, true);
    panel->getLoadButton().triggerClick();
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return ui::findOnDesktop<MultiBandEQPresets>() == nullptr; }, 3000));
    EXPECT_EQ (stateOf (*eq), warmState);
    EXPECT_EQ (editor.getTypeSelector (1).getSelectedId(), 6);
    EXPECT_EQ (editor.getBandControl (1).getDot().getTooltip(), "50.0Hz, 6.0dB\r\nLow Shelf filter, Q = 1.20");
    EXPECT_NEAR (editor.getBandControl (1).getQ(), 1.2f, 1e-5f);
}
