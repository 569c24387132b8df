#include "UiTestSupport.h"

#include "app/AppBase.h"
#include "ui/ClientWndBase.h"
#include "platform/FakeAudioDeviceType.h"
#include "support/TestHelpers.h"
#include "ui/AppDialogPanel.h"
#include "ui/BaseDockingPanel.h"
#include "ui/CallOutDialog.h"
#include "ui/FullClientDialog.h"
#include "ui/LobbyAudioDevicesPage.h"
#include "ui/LobbyKeyMappingPage.h"
#include "ui/LobbySheetBase.h"
#include "ui/LobbyViewBase.h"
#include "ui/QuickStartWizard.h"
#include "ui/QuickStartWizardPage.h"

using namespace pvl::test::ui;

// Named rather than anonymous: the tests derived from the fixture have linkage. The tests live
// inside too, so that the helpers stay out of the other test files of the same unity build.
namespace settings_pictures_test
{
    /** An app-global object with a settings file of the test and a few commands with keys. */
    struct PicturesApp : cmn::AppBase
    {
        PicturesApp()
        {
            settings = std::make_unique<juce::PropertiesFile> (pvl::test::makeTempFolder ("pictures").getChildFile ("settings.xml"),
                                                               juce::PropertiesFile::Options());
            cmn::AppGlobalHook::setInstance (this);
            getCommandManager().registerAllCommandsForTarget (this);
            getCommandManager().getKeyMappings()->resetToDefaultMappings();
        }

        ~PicturesApp() override  { cmn::AppGlobalHook::setInstance (nullptr); }

        int getResourceCount() const override           { return 0; }
        juce::PropertiesFile* getSettings() override    { return settings.get(); }
        void getAllCommands (juce::Array<juce::CommandID>& ids) override   { ids.addArray ({ 1, 2, 3, 4 }); }

        void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
        {
            const auto ctrl = juce::ModifierKeys::ctrlModifier;

            switch (id)
            {
                case 1: info.setInfo ("Undo", {}, "Edit Notes", 0); info.addDefaultKeypress ('z', ctrl); break;
                case 2: info.setInfo ("Redo", {}, "Edit Notes", 0); info.addDefaultKeypress ('y', ctrl);
                        info.addDefaultKeypress ('z', ctrl | juce::ModifierKeys::shiftModifier); break;
                case 3: info.setInfo ("Open", {}, "File Menu", 0); info.addDefaultKeypress ('o', ctrl); break;
                case 4: info.setInfo ("Locked", {}, "File Menu", juce::ApplicationCommandInfo::readOnlyInKeyEditor);
                        info.addDefaultKeypress (juce::KeyPress::F1Key, 0); break;
                default: break;
            }
        }

        bool perform (const InvocationInfo&) override   { return true; }

        std::unique_ptr<juce::PropertiesFile> settings;
    };

    class SettingsPictures : public ::testing::TestWithParam<bool>
    {
    protected:
        void SetUp() override   { useTheme (GetParam()); }

        juce::Colour background() const                 { return theme (GetParam()).windowBackgroundColour; }
        juce::String golden (const char* name) const    { return juce::String (name) + "_" + themeName (GetParam()); }
    };

    struct PlainPage : cmn::LobbyPageBase
    {
        PlainPage (int id, const juce::String& name) : cmn::LobbyPageBase (id, nullptr, name) {}
    };

    struct PictureView : cmn::LobbyViewBase
    {
        void createSheets (int, cmn::ClientWndBase*) override
        {
            addSheet (new PlainPage (10, "Information"));
            auto* options = new cmn::LobbySheetBase (20, this, "Options", 0);
            options->addPage ("General", new PlainPage (1, "General"));
            options->addPage ("Audio...", new PlainPage (2, "Audio"));
            options->selectPage (1);
            addSheet (options);
            auto* open = new cmn::LobbySheetBase (30, this, "Open", 3);
            open->addPage ("Recent files", new PlainPage (1, "Recent"));
            addSheet (open);
            addExitPage();
        }
    };

    struct PictureWizard : cmn::QuickStartWizard
    {
        PictureWizard() : cmn::QuickStartWizard ({}) {}

        void createPages (juce::Component*) override
        {
            auto* page = new cmn::QuickStartWizardPage();
            page->pageText = "Write your tablature with the mouse or the keyboard, then listen to it played back";
            pagePanel.addPage ("One", page);

            juce::Image image (juce::Image::RGB, 160, 90, true);
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient (juce::Colours::steelblue, 0, 0, juce::Colours::orange, 160, 90, false));
            g.fillAll();
            pagePanel.addPage ("Two", new cmn::QuickStartWizardPage (image));
        }

        void dontShowAgainChanged (bool) override {}
    };

    struct PicturePanel : cmn::BaseDockingPanel
    {
        explicit PicturePanel (juce::Component& host) : cmn::BaseDockingPanel (host) {}

        void createPages() override
        {
            for (auto name : { "Tracks", "Mixer", "Notes" })
                addPage (name, new BaseTabbedPage(), true);
        }

        juce::String getSettingsKey() const override    { return "pictures.panel"; }
        int getPreferredThickness() const override      { return 180; }
        int getMinimumThickness() const override        { return 120; }
        int getMaximumThickness() const override        { return 300; }
    };

    struct PanelHost : juce::Component, cmn::BaseDockingPanel::Listener
    {
        void resized() override
        {
            auto area = getLocalBounds();

            if (panel != nullptr)
                panel->layoutPanel (area, panel->getWidth());
        }

        void panelBoundsChanging (cmn::BaseDockingPanel&, juce::Rectangle<int>, bool) override {}

        cmn::BaseDockingPanel* panel = nullptr;
    };

    juce::Component* makeContent (int w, int h, juce::Colour colour)
    {
        struct Filled : juce::Component
        {
            explicit Filled (juce::Colour c) : colour (c) {}
            void paint (juce::Graphics& g) override { g.fillAll (colour); }
            juce::Colour colour;
        };

        auto* c = new Filled (colour);
        c->setSize (w, h);
        return c;
    }

TEST_P (SettingsPictures, Dialogs)
{
    juce::Component host;
    host.setSize (420, 300);

    std::unique_ptr<juce::Component> content (makeContent (160, 80, juce::Colours::cornflowerblue));
    cmn::CallOutDialog callOut ("Call-out title", *content, { 20, 200, 60, 30 }, &host);
    content->setVisible (true);
    EXPECT_TRUE (matchesGolden (renderComponent (host, background()), golden ("dialog_callout")));
    host.removeChildComponent (&callOut);

    cmn::FullClientDialog::Options options;
    options.veil = 0.25f;
    cmn::FullClientDialog fullClient (host, "Full-client title", makeContent (200, 100, juce::Colours::seagreen), options);
    host.addAndMakeVisible (fullClient);
    fullClient.setBounds (host.getLocalBounds());
    EXPECT_TRUE (matchesGolden (renderComponent (host, background()), golden ("dialog_fullclient")));
    host.removeChildComponent (&fullClient);

    cmn::AppDialogPanel panel ("panel", 3);
    panel.setSize (420, 60);
    EXPECT_TRUE (matchesGolden (renderComponent (panel, background()), golden ("dialog_panel")));
}

TEST_P (SettingsPictures, DockingPanelStates)
{
    PicturesApp app;
    PanelHost host;
    host.setSize (400, 240);
    PicturePanel panel (host);
    host.panel = &panel;
    panel.attach (cmn::BaseDockingPanel::left, true);
    host.resized();
    EXPECT_TRUE (matchesGolden (renderComponent (host, background()), golden ("docking_expanded")));

    panel.setPanelState (cmn::BaseDockingPanel::collapsed, false, false);
    host.resized();
    EXPECT_TRUE (matchesGolden (renderComponent (host, background()), golden ("docking_collapsed")));
}

TEST_P (SettingsPictures, ShortcutKeysPageAndItsWindows)
{
    cmn::FullClientDialog::installAppHook();
    PicturesApp app;
    juce::Component host;
    host.setSize (1000, 300);
    cmn::LobbyKeyMappingPage page (7, nullptr);
    page.setBounds (host.getLocalBounds());
    host.addAndMakeVisible (page);
    pvl::test::runMessageLoopFor (50);     // the tree makes its rows' components on its next update
    EXPECT_TRUE (matchesGolden (renderComponent (host, background()), golden ("page_shortcut_keys")));

    auto* editor = page.getEditor();
    auto& category = *editor->getTopLevelItem().getSubItem (0);
    auto* item = dynamic_cast<cmn::LobbyKeyMappingPage::ShortcutKeysEditor::MappingItem*> (category.getSubItem (0));
    ASSERT_NE (item, nullptr);
    cmn::LobbyKeyMappingPage::ShortcutKeysEditor::ChangeKeyButton button (*editor, item->commandID, "Ctrl+Z", 0);
    cmn::LobbyKeyMappingPage::ShortcutKeysEditor::ChangeKeyButton::KeyEntryWindow entry (*editor, button);
    entry.keyPressed (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (matchesGolden (renderComponent (entry, background()), golden ("window_key_entry")));
}

TEST_P (SettingsPictures, AudioDevicesPage)
{
    plat::FakeAudioDevice::Options options;
    options.numInputChannels = 4;
    options.realTimePacing = false;
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<plat::FakeAudioDeviceType> (options));
    manager.initialise (2, 2, nullptr, false);
    {
        cmn::LobbyAudioDevicesPage page (1, nullptr, {}, manager, true);
        EXPECT_TRUE (matchesGolden (renderComponent (page, background()), golden ("page_audio_devices")));
    }
    manager.closeAudioDevice();
}

TEST_P (SettingsPictures, SettingsView)
{
    PictureView view;
    view.setSize (800, 400);
    view.initialise (20, 0, nullptr);
    EXPECT_TRUE (matchesGolden (renderComponent (view, background()), golden ("view_settings")));
}

TEST_P (SettingsPictures, QuickStartWizard)
{
    PictureWizard wizard;
    wizard.createPages (nullptr);
    EXPECT_TRUE (matchesGolden (renderComponent (wizard, background()), golden ("wizard_first_page")));
    wizard.pagePanel.showPage (1, false);
    EXPECT_TRUE (matchesGolden (renderComponent (wizard, background()), golden ("wizard_image_page")));
}

INSTANTIATE_TEST_SUITE_P (Themes, SettingsPictures, ::testing::Values (false, true),
                          [] (const auto& info) { return juce::String (themeName (info.param)).toStdString(); });
}
