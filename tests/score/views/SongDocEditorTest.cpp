#include "SongViewsTestSupport.h"
#include "editor/MeasureEditor.h"
#include "score/model/Song.h"
#include "score/views/BaseSongView.h"
#include "score/views/PropertiesPanel.h"
#include "score/views/SongDocEditor.h"
#include "support/TestHelpers.h"

using namespace pvl;
using namespace pvl::test;

using SongEditor = SongViewsTest;

TEST_F (SongEditor, StartsInTheEditorViewWithItsMaskAndEditingOn)
{
    auto doc = makeDocument();
    SongDocEditor editor (doc);

    EXPECT_EQ (editor.getViewMode(), 2);
    ASSERT_NE (editor.getCurrentView(), nullptr);
    EXPECT_EQ (editor.getCurrentView()->getViewType(), 2);
    EXPECT_EQ (doc->getActionManager().getMask(), 0x2000);
    EXPECT_TRUE (doc->isEditingEnabled());
    EXPECT_EQ (editor.getWidth(), 1920);
    EXPECT_EQ (editor.getHeight(), 1080);
    EXPECT_EQ (SongViewsHost::getInstance().getActiveViewMode(), 2);
}

TEST_F (SongEditor, ViewModesSetTheirMaskAndEditingAndOthersChangeNothing)
{
    struct Case { int from, to, mode, mask, viewType; bool editing, newView; };

    const Case cases[] =
    {
        { 2, 5, 5, 0x8000, 5, false, true },    // the viewer turns editing off
        { 5, 2, 2, 0x2000, 2, true,  true },    // the editor view turns it on again
        { 2, 2, 2, 0x2000, 2, true,  false },   // the same mode changes nothing
        { 2, 3, 2, 0x2000, 2, true,  false },   // mode 3 is no view
        { 5, 5, 5, 0x8000, 5, false, false },
        { 5, 3, 5, 0x8000, 5, false, false },
        { 2, 4, 4, 0x4000, 4, true,  true },    // the 3D view leaves editing alone
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.to));
        auto doc = makeDocument();
        SongDocEditor editor (doc);
        editor.setViewMode (c.from, {});
        auto* before = editor.getCurrentView();

        editor.setViewMode (c.to, {});

        EXPECT_EQ (editor.getViewMode(), c.mode);
        EXPECT_EQ (editor.getCurrentView()->getViewType(), c.viewType);
        EXPECT_EQ (doc->getActionManager().getMask(), c.mask);
        EXPECT_EQ (doc->isEditingEnabled(), c.editing);
        EXPECT_EQ (doc->getMeasureEditor()->isEditingEnabled(), c.editing);
        EXPECT_EQ (editor.getCurrentView() != before, c.newView);
        EXPECT_EQ (editor.getToolbar().isEditorMode(), c.mode == 2);
    }
}

TEST_F (SongEditor, TheViewSharesTheTablatureAndTheToolbarPushesItDown)
{
    auto doc = makeDocument();
    SongDocEditor editor (doc);
    editor.setSize (1000, 700);

    auto* view = editor.getCurrentView();
    EXPECT_EQ (view->getContent(), (juce::Component*) doc->getTablatureEditor().get());
    EXPECT_EQ (editor.getToolbar().getY(), 0);
    EXPECT_EQ (view->getY(), editor.getToolbar().getHeight());
    EXPECT_EQ (view->getBottom(), 700);

    // A toolbar taller than the editor keeps its height and leaves the view none.
    editor.setSize (1000, 10);
    EXPECT_GT (editor.getToolbar().getHeight(), 10);
    EXPECT_EQ (view->getHeight(), 0);

    // Switching views moves the tablature into the new view.
    editor.setViewMode (5, {});
    EXPECT_EQ (doc->getTablatureEditor()->getParentComponent(), editor.getCurrentView());
    EXPECT_TRUE (doc->getTablatureEditor()->isVisible());
}

//==============================================================================
namespace
{
    /** Which parts of the toolbar show. */
    struct ToolbarParts
    {
        bool mainMenu, block, tuner, meter, group;
    };

    ToolbarParts partsOf (SongDocToolbar& t)
    {
        return { t.getMainMenuButton()->isVisible(), t.getOpenButton()->isVisible(), t.getTunerButton()->isVisible(),
                 t.getLevelMeter()->isVisible(), t.getViewModeGroup()->isVisible() };
    }
}

TEST_F (SongEditor, ANarrowingToolbarDropsTunerThenBlockThenMainMenuAndMeterBeforeGroup)
{
    auto doc = makeDocument();
    SongDocToolbar toolbar (doc);
    toolbar.setViewMode (2);

    const auto height = toolbar.getButtonSize() + 6;
    toolbar.setSize (1920, height);
    auto parts = partsOf (toolbar);
    ASSERT_TRUE (parts.mainMenu && parts.block && parts.tuner && parts.meter && parts.group);
    EXPECT_TRUE (toolbar.getUndoButton()->isVisible() && toolbar.getRedoButton()->isVisible());

    int tunerGone = -1, blockGone = -1, mainMenuGone = -1, meterGone = -1, groupGone = -1;

    for (int width = 1920; width >= 0; --width)
    {
        toolbar.setSize (width, height);
        parts = partsOf (toolbar);

        auto note = [width] (bool shown, int& goneAt) { if (! shown && goneAt < 0) goneAt = width; };
        note (parts.tuner, tunerGone);
        note (parts.block, blockGone);
        note (parts.mainMenu, mainMenuGone);
        note (parts.meter, meterGone);
        note (parts.group, groupGone);

        // Once gone, a part stays gone while the toolbar narrows further.
        if (tunerGone >= 0)     { EXPECT_FALSE (parts.tuner) << width; }
        if (blockGone >= 0)     { EXPECT_FALSE (parts.block) << width; }
        if (mainMenuGone >= 0)  { EXPECT_FALSE (parts.mainMenu) << width; }
    }

    EXPECT_GT (tunerGone, blockGone);
    EXPECT_GT (blockGone, mainMenuGone);
    EXPECT_GE (mainMenuGone, 0);
    EXPECT_GT (meterGone, groupGone);

    // A toolbar lower than 5 pixels places nothing.
    toolbar.setSize (1920, 4);
    parts = partsOf (toolbar);
    EXPECT_FALSE (parts.mainMenu || parts.block || parts.tuner || parts.meter || parts.group);
}

TEST_F (SongEditor, TheViewerHidesUndoAndRedoAndPlayingDisablesThem)
{
    auto doc = makeDocument();
    recordOneCommand (*doc);
    recordOneCommand (*doc);
    doc->getActionManager().postUndo();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return doc->getActionManager().canRedo(); }));
    ASSERT_TRUE (doc->getActionManager().canUndo());

    SongDocToolbar toolbar (doc);
    toolbar.setSize (1920, toolbar.getButtonSize() + 6);

    toolbar.setViewMode (5);
    EXPECT_TRUE (toolbar.getOpenButton()->isVisible());
    EXPECT_TRUE (toolbar.getSaveButton()->isVisible());
    EXPECT_FALSE (toolbar.getUndoButton()->isVisible());
    EXPECT_FALSE (toolbar.getRedoButton()->isVisible());

    toolbar.setViewMode (2);
    EXPECT_TRUE (toolbar.getUndoButton()->isVisible());

    toolbar.updateButtons();
    EXPECT_TRUE (toolbar.getUndoButton()->isEnabled());

    doc->playing = true;
    toolbar.updateButtons();
    EXPECT_FALSE (toolbar.getUndoButton()->isEnabled());
    EXPECT_FALSE (toolbar.getRedoButton()->isEnabled());

    doc->playing = false;
    toolbar.updateButtons();
    EXPECT_TRUE (toolbar.getUndoButton()->isEnabled());
    EXPECT_TRUE (toolbar.getRedoButton()->isEnabled());
}

TEST_F (SongEditor, ButtonsInvokeTheirCommandsLaterAndTheViewerButtonPosts0x32022)
{
    auto doc = makeDocument();
    SongDocEditor editor (doc);
    auto& toolbar = editor.getToolbar();
    editor.setSize (1920, 800);

    // The group's buttons are 2, 5, 4 in that order; the editor view's is toggled on.
    auto& group = *toolbar.getViewModeGroup();
    ASSERT_EQ (group.getNumButtons(), 3);
    EXPECT_TRUE (group.getButton (0)->getToggleState());
    EXPECT_FALSE (group.getButton (1)->getToggleState());

    group.getButton (1)->triggerClick();
    EXPECT_TRUE (host.invoked.empty());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! host.invoked.empty(); }));
    EXPECT_EQ (host.invoked, std::vector<int> ({ 0x32022 }));
    EXPECT_TRUE (host.asyncFlags[0]);

    host.invoked.clear();
    toolbar.buttonClicked (toolbar.getSaveButton());
    toolbar.buttonClicked (toolbar.getTunerButton());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return host.invoked.size() == 2; }));
    EXPECT_EQ (host.invoked, std::vector<int> ({ 0x30005, 0x3d02c }));
    EXPECT_EQ (toolbar.getCommandId (&editor), -1);
}

TEST_F (SongEditor, TheMeterMovesTheMasterVolumeAndRecordsTheGestureAsOneCommand)
{
    auto doc = makeDocument();
    auto master = doc->getSong()->getMasterTrack();
    ASSERT_NE (master, nullptr);

    SongDocToolbar toolbar (doc);
    auto* meter = toolbar.getLevelMeter();

    // Moving the control sets the volume at once; the gesture's end posts one undoable command.
    PostedCommands posted (*doc);
    toolbar.gainChanged (meter, -6.0f);
    EXPECT_FLOAT_EQ (master->getVolumeDb(), -6.0f);
    EXPECT_TRUE (posted.ids.empty());
    toolbar.gainDragEnded (meter, 0.0f, -6.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! posted.ids.empty(); }));
    runMessageLoopFor (20);
    EXPECT_EQ (posted.ids.size(), 1u);

    // A volume set elsewhere shows on the meter.
    master->setVolumeDb (-12.0f, juce::sendNotificationAsync);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return std::abs (meter->getGain() + 12.0) < 0.01; }));

    // Another meter's moves are not the toolbar's.
    cmn::LevelWatcher::MeterComp other (juce::Colours::black, 12.0, -40.0, -100.0, 2);
    toolbar.gainChanged (&other, 3.0f);
    EXPECT_FLOAT_EQ (master->getVolumeDb(), -12.0f);
}

TEST_F (SongEditor, ActivationAppliesTheLayoutFlagsLaterAndShowsRemarksWhenTheSongAsks)
{
    struct Case { bool remarks, showRemarks, remarksShown; };

    for (const auto& c : { Case { true, true, true }, Case { true, false, false }, Case { false, true, false } })
    {
        host.invoked.clear();
        auto doc = makeDocument();
        doc->getSong()->setRemarks (c.remarks ? "Play it slowly" : "");
        doc->getSong()->setShowRemarks (c.showRemarks);

        SongDocEditor editor (doc);
        auto* properties = editor.getCurrentView()->getPropertiesPanel();
        ASSERT_EQ (properties->getPanelState(), cmn::BaseDockingPanel::expanded);

        editor.activate (0x2);
        EXPECT_EQ (properties->getPanelState(), cmn::BaseDockingPanel::expanded);   // not yet
        runMessageLoopFor (50);

        EXPECT_EQ (properties->getPanelState(), cmn::BaseDockingPanel::collapsed);
        EXPECT_EQ (std::count (host.invoked.begin(), host.invoked.end(), SongDocEditor::songRemarksCommand),
                   c.remarksShown ? 1 : 0);
    }
}
