#include "editor/EditorTestSupport.h"

#include "commands/app/CatchPlayheadAction.h"
#include "commands/app/ShowChordNameAction.h"
#include "commands/app/ShowScoreAction.h"
#include "commands/app/ShowTablatureAction.h"
#include "commands/app/ViewSetEditorView.h"
#include "commands/app/ViewSetPlayerScoreView.h"
#include "score/views/DocEditorsBuilder.h"
#include "score/views/TablatureEditor.h"
#include "ui/UiTestSupport.h"

namespace pvl::test
{
    namespace
    {
        constexpr int notation = 0x4, tablature = 0x8;

        /** The application's side of the view commands: the settings, and the view mode of the
            song editor on show. */
        struct ViewModeHost : SettingsDocumentHost
        {
            int getActiveViewMode() override                                { return mode; }
            void setActiveViewMode (int newMode, const juce::String& message) override
            {
                mode = newMode;
                messages.add (message);
            }

            int mode = 2;
            juce::StringArray messages;
        };

        /** A document whose editors the views' builder made, with fresh main settings. */
        struct ViewCommands
        {
            ViewCommands()
            {
                ui::useTheme (false);
                host.settings.getMainFile()->clear();
                DocEditorsBuilder::install();
                f = std::make_unique<DocFixture>();
            }

            ~ViewCommands()
            {
                f.reset();
                DocEditorsHost::setInstance (nullptr);
            }

            bool run (int id)           { return f->actions().perform (std::make_shared<ActionContextBase> (id), false, false); }
            TablatureEditor& pane()     { return *f->doc->getTablatureEditor(); }
            int storedOptions (const juce::String& prefix)  { return host.settings.getMainFile()->getIntValue (prefix + "options"); }

            ViewModeHost host;
            std::unique_ptr<DocFixture> f;
        };
    }

    TEST (ViewCommandsTest, TheStaffCommandsFlipThePaneAndAlwaysLeaveOneStaff)
    {
        ViewCommands v;
        v.pane().applyViewSettings ("editor.score.");
        ASSERT_TRUE (v.pane().isScoreShown() && v.pane().isTablatureShown());

        EXPECT_TRUE (v.run (ShowTablatureAction::actionId));
        EXPECT_TRUE (v.pane().isScoreShown());
        EXPECT_FALSE (v.pane().isTablatureShown());
        EXPECT_FALSE (v.f->actions().isActionChecked (ShowTablatureAction::actionId));

        // Hiding the notation too brings the tablature back in the same step.
        EXPECT_TRUE (v.run (ShowScoreAction::actionId));
        EXPECT_FALSE (v.pane().isScoreShown());
        EXPECT_TRUE (v.pane().isTablatureShown());
        EXPECT_EQ (v.storedOptions ("editor.score.") & (notation | tablature), tablature);
        EXPECT_TRUE (v.f->doc->isModified());
    }

    TEST (ViewCommandsTest, ChordNamesInTheViewerStoreUnderItsPrefixAndUndoFlipsBack)
    {
        constexpr int chordNames = 0x20, viewerRecordFlags = 0x300;
        ViewCommands v;
        v.pane().applyViewSettings ("viewer.score.");
        EXPECT_TRUE (v.f->actions().isActionChecked (ShowChordNameAction::actionId));   // default word 0x47C

        // The pane stores its layout's whole word, with the viewer's own two layout flags.
        EXPECT_TRUE (v.run (ShowChordNameAction::actionId));
        EXPECT_EQ (v.storedOptions ("viewer.score."), (0x47C & ~chordNames) | viewerRecordFlags);
        EXPECT_FALSE (v.f->actions().isActionChecked (ShowChordNameAction::actionId));
        EXPECT_EQ (v.storedOptions ("editor.score."), 0);

        // Recorded: undoing flips the switch back and stores the word again.
        ASSERT_TRUE (v.f->actions().canUndo());
        v.f->actions().postUndo();
        drainMessages();
        EXPECT_EQ (v.storedOptions ("viewer.score."), 0x47C | viewerRecordFlags);
        EXPECT_TRUE (v.pane().isChordNamesShown());
        EXPECT_TRUE (v.f->doc->isModified());
    }

    TEST (ViewCommandsTest, CatchPlayheadTwiceLeavesTheSwitchButStoresIt)
    {
        ViewCommands v;
        v.pane().applyViewSettings ("editor.score.");
        const bool before = v.pane().isCatchPlayhead();

        EXPECT_TRUE (v.run (CatchPlayheadAction::actionId));
        EXPECT_EQ (v.pane().isCatchPlayhead(), ! before);
        EXPECT_EQ (v.host.settings.getMainFile()->getBoolValue ("editor.score.catch.playhead"), ! before);

        EXPECT_TRUE (v.run (CatchPlayheadAction::actionId));
        EXPECT_EQ (v.pane().isCatchPlayhead(), before);
        EXPECT_EQ (v.host.settings.getMainFile()->getBoolValue ("editor.score.catch.playhead"), before);
    }

    TEST (ViewCommandsTest, AViewTypeCommandSwitchesOnlyToAnotherType)
    {
        ViewCommands v;

        EXPECT_FALSE (v.run (ViewSetEditorView::actionId));          // the editor view is on show
        EXPECT_TRUE (v.host.messages.isEmpty());

        EXPECT_TRUE (v.run (ViewSetPlayerScoreView::actionId));
        EXPECT_EQ (v.host.mode, 5);
        EXPECT_EQ (v.host.messages, juce::StringArray ("Viewer mode"));

        EXPECT_FALSE (v.run (ViewSetPlayerScoreView::actionId));
        EXPECT_EQ (v.host.messages.size(), 1);
    }
}
