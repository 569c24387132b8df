#include "commands/CommandTestSupport.h"
#include "support/TestHelpers.h"

#include "app/AppSettings.h"
#include "app/SettingsHost.h"
#include "commands/app/AudioTrackAddDataAction.h"
#include "editor/DroppedAudio.h"
#include "editor/SongViewPanels.h"
#include "score/doc/DocumentHost.h"
#include "ui/BaseDockingPanel.h"

#include <gtest/gtest.h>

namespace pvl::test::songviewpanels
{
    /** Settings for the documents, and the current document of the application. */
    struct PanelsHost : DocumentHost
    {
        PanelsHost()                            { settings.load(); DocumentHost::setInstance (this); }
        ~PanelsHost() override                  { DocumentHost::setInstance (nullptr); }

        AppSettings* getSettings() override     { return &settings; }
        SongDoc* getCurrentSongDocument() override { return current; }

        SettingsHost settingsHost;
        AppSettings settings { settingsHost };
        SongDoc* current = nullptr;
    };

    struct TestPanel : cmn::BaseDockingPanel
    {
        explicit TestPanel (juce::Component& host) : cmn::BaseDockingPanel (host) {}

        void createPages() override                     { addPage ("One", new BaseTabbedPage(), true); }
        juce::String getSettingsKey() const override    { return "songview.test.panel"; }
        int getPreferredThickness() const override      { return 200; }
        int getMinimumThickness() const override        { return 120; }
        int getMaximumThickness() const override        { return 300; }
    };

    struct ViewHost : juce::Component
    {
        void resized() override     { ++layouts; }
        int layouts = 0;
    };

    TEST (SongViewPanels, StatesAreWrittenToBothSettingsAndAMissingPanelIsNotShown)
    {
        PanelsHost host;
        ManagerFixture fixture;
        ViewHost view;
        view.setSize (800, 600);
        TestPanel tracks (view), properties (view), transport (view);
        view.addAndMakeVisible (tracks);
        view.addAndMakeVisible (properties);
        view.addChildComponent (transport);         // made, not visible

        SongViewPanels panels;
        panels.setPanel (SongViewPanels::tracks, &tracks);
        panels.setPanel (SongViewPanels::properties, &properties);
        panels.setPanel (SongViewPanels::transport, &transport);

        EXPECT_FALSE (panels.isUtilsPanelShown());
        EXPECT_TRUE (panels.isTracksPanelShown());
        EXPECT_TRUE (panels.isPropsPanelShown());
        EXPECT_FALSE (panels.isTransportPanelShown());

        // Without a document nothing is written.
        auto* documentSettings = fixture.doc->getSettings();
        auto* mainSettings = fixture.doc->getMainSettings();
        ASSERT_NE (documentSettings, nullptr);
        ASSERT_NE (mainSettings, nullptr);
        panels.savePanelStates (nullptr);

        for (auto* key : SongViewPanels::keys)
        {
            EXPECT_FALSE (documentSettings->containsKey (key)) << key;
            EXPECT_FALSE (mainSettings->containsKey (key)) << key;
        }

        panels.savePanelStates (fixture.doc.get());

        struct Row { const char* key; bool shown; };
        const Row rows[] { { "panel.utils.show", false }, { "panel.tracks.show", true },
                           { "panel.props.show", true }, { "panel.transport.show", false } };

        for (const auto& row : rows)
        {
            for (auto* settings : { documentSettings, mainSettings })
            {
                ASSERT_TRUE (settings->containsKey (row.key)) << row.key;
                EXPECT_EQ (settings->getBoolValue (row.key), row.shown) << row.key;
            }
        }

        // A panel that goes away counts as missing.
        {
            TestPanel utilities (view);
            view.addAndMakeVisible (utilities);
            panels.setPanel (SongViewPanels::utilities, &utilities);
            EXPECT_TRUE (panels.isUtilsPanelShown());
        }
        EXPECT_FALSE (panels.isUtilsPanelShown());
    }

    TEST (SongViewPanels, CollapsingThePropertiesPanelLaysTheViewOutAgain)
    {
        PanelsHost host;
        ViewHost view;
        view.setSize (800, 600);
        SongViewPanels panels;
        view.layouts = 0;

        panels.collapsePropsPanel();                // no panel: nothing
        EXPECT_EQ (view.layouts, 0);

        TestPanel properties (view);
        properties.attach (cmn::BaseDockingPanel::right, true);
        view.addAndMakeVisible (properties);
        panels.setPanel (SongViewPanels::properties, &properties);
        const auto layoutsBefore = view.layouts;

        panels.collapsePropsPanel();
        EXPECT_EQ (properties.getPanelState(), cmn::BaseDockingPanel::collapsed);
        EXPECT_GT (view.layouts, layoutsBefore);
    }

    //==============================================================================
    /** Two documents, each of whose posted commands are recorded and refused. */
    struct DroppedAudioTest : public ::testing::Test
    {
        struct Recorder : public ActionManager::Interceptor
        {
            bool isIntercepted (int id, const std::shared_ptr<ActionContextBase>& context) override
            {
                if (auto* add = dynamic_cast<AudioTrackAddDataAction::AddTrackAudioContext*> (context.get()))
                    files.add (add->file);
                ids.push_back (id);
                return true;
            }

            std::vector<int> ids;
            juce::StringArray files;
        };

        DroppedAudioTest()
        {
            first.manager->addInterceptor (firstPosts);
            second.manager->addInterceptor (secondPosts);
            host.current = first.doc.get();
        }

        ~DroppedAudioTest() override
        {
            first.manager->removeInterceptor (firstPosts);
            second.manager->removeInterceptor (secondPosts);
        }

        PanelsHost host;
        ManagerFixture first, second;
        std::shared_ptr<Recorder> firstPosts = std::make_shared<Recorder>(), secondPosts = std::make_shared<Recorder>();
    };

    TEST_F (DroppedAudioTest, TheCurrentDocumentGetsTheFileAfterTheDropReturns)
    {
        DroppedAudio::post (first.doc, "/music/take.wav");
        EXPECT_TRUE (firstPosts->ids.empty());      // nothing before the message loop turns

        drainMessages();
        drainMessages();
        EXPECT_EQ (firstPosts->ids, std::vector<int> { AudioTrackAddDataAction::actionId });
        EXPECT_EQ (firstPosts->files, juce::StringArray ("/music/take.wav"));
        EXPECT_TRUE (secondPosts->ids.empty());
    }

    TEST_F (DroppedAudioTest, SwitchingDocumentsBeforeTheTaskRunsChangesNeither)
    {
        DroppedAudio::post (first.doc, "/music/take.wav");
        host.current = second.doc.get();
        drainMessages();
        drainMessages();
        EXPECT_TRUE (firstPosts->ids.empty());
        EXPECT_TRUE (secondPosts->ids.empty());
    }

    TEST_F (DroppedAudioTest, AGoneDocumentPostsNothingAndAnOpenDialogIsClosedFirst)
    {
        std::weak_ptr<SongDoc> gone;
        {
            auto temporary = std::make_shared<TestDoc>();
            gone = temporary;
        }
        DroppedAudio::post (gone, "/music/take.wav");
        drainMessages();
        EXPECT_TRUE (firstPosts->ids.empty());

        juce::Component dialog;
        dialog.setSize (200, 100);
        dialog.addToDesktop (0);
        dialog.setVisible (true);
        dialog.enterModalState (false);
        ASSERT_TRUE (dialog.isCurrentlyModal());

        // The dialog is gone when the task returns; the command it posted runs after that.
        EXPECT_TRUE (DroppedAudio::run (first.doc, "/music/take.wav"));
        EXPECT_FALSE (dialog.isCurrentlyModal());
        EXPECT_TRUE (firstPosts->ids.empty());
        drainMessages();
        EXPECT_EQ (firstPosts->files, juce::StringArray ("/music/take.wav"));
    }
}
