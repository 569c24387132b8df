#include "editor/EditorTestSupport.h"
#include "support/GoldenPicture.h"

#include "commands/edit/AddNoteByScoreAction.h"
#include "editor/MeasureHeadersRowComp.h"
#include "score/doc/Caret.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/Beat.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Voice.h"
#include "score/views/ScoreViewSettings.h"
#include "score/views/Tablature.h"
#include "score/views/TablatureEditor.h"
#include "score/views/TablaturePopupMenu.h"
#include "score/views/TablatureViewport.h"
#include "score/views/TablatureWindow.h"
#include "score/views/TablatureZoomCombo.h"
#include "ui/SvgDrawableButton.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

namespace ui = pvl::test::ui;

namespace pvl::test
{
    namespace
    {
        constexpr int notation = LayoutBase::notationFlag, tablature = LayoutBase::tablatureFlag;

        /** A pane over a song, shown in a window, with the application settings of the test home. */
        struct ShownPane
        {
            explicit ShownPane (int measures = 40, int tracks = 2, int width = 600, int height = 320)
                : f (measures, tracks)
            {
                // Every pane starts from fresh settings.
                settings().clear();
                ui::useTheme (false);
                pane = std::make_unique<TablatureEditor> (*f.doc);
                window = std::make_unique<ui::TestWindow> (*pane, width, height);
                pane->setBounds (0, 0, width, height);
            }

            ~ShownPane()
            {
                window.reset();
                pane.reset();
            }

            AppSettings::ConfigFile& settings()             { return *host.settings.getMainFile(); }
            Tablature& view()                               { return *pane->getTablature(); }
            LayoutBase& layout()                            { return *view().getLayout(); }

            /** Paints the pane once, as a window would (the view takes its content size). */
            juce::Image picture()                           { return ui::renderComponent (*pane, juce::Colours::white); }

            SettingsDocumentHost host;
            DocFixture f;
            std::unique_ptr<TablatureEditor> pane;
            std::unique_ptr<ui::TestWindow> window;
        };
    }

    TEST (TablatureEditorTest, StoredOptionsAndZoomAreReadWithTheirRules)
    {
        struct Case { juce::var options, zoom; int shownStaves; int zoomPercent; };
        const Case cases[] = {
            { 0,         {},  tablature,            100 },   // neither staff stored: tablature
            { 0x400 | 0x10, 10, tablature,          25 },    // a zoom below the range reads as 25
            { notation,  900, notation,             400 },   // and above it as 400
            { notation | tablature, 150, notation | tablature, 150 },
            { {},        {},  notation | tablature, 100 },   // nothing stored: the view's defaults
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.options.toString() + " / " + c.zoom.toString());
            ShownPane p;
            p.settings().removeValue ("editor.score.options");
            p.settings().removeValue ("editor.score.zoom");

            if (! c.options.isVoid())
                p.settings().setValue ("editor.score.options", c.options);
            if (! c.zoom.isVoid())
                p.settings().setValue ("editor.score.zoom", c.zoom);

            p.pane->applyViewSettings ("editor.score.");
            EXPECT_EQ (p.layout().getFlags() & (notation | tablature), c.shownStaves);
            EXPECT_EQ (p.pane->getZoomPercent(), c.zoomPercent);
            EXPECT_EQ (p.pane->isScoreShown(), (c.shownStaves & notation) != 0);
            EXPECT_EQ (p.pane->isTablatureShown(), (c.shownStaves & tablature) != 0);
            // The editor view's record fixes the multitrack flag and shows the viewport toolbar.
            EXPECT_NE (p.layout().getFlags() & LayoutBase::multitrackFlag, 0);
            EXPECT_TRUE (p.pane->getViewport()->isToolbarVisible());
        }
    }

    TEST (TablatureEditorTest, TurningOffTheLastStaffShowsTheOtherAndIsStored)
    {
        ShownPane p;
        p.settings().setValue ("editor.score.options", 0x400 | tablature);
        p.pane->applyViewSettings ("editor.score.");
        ASSERT_EQ (p.layout().getFlags() & (notation | tablature), tablature);

        p.pane->toggleTablature();
        EXPECT_EQ (p.layout().getFlags() & (notation | tablature), notation);
        EXPECT_EQ (p.settings().getIntValue ("editor.score.options") & (notation | tablature), notation);

        p.pane->toggleScore();
        EXPECT_EQ (p.layout().getFlags() & (notation | tablature), tablature);

        // With both shown, a toggle just hides one.
        p.pane->toggleScore();
        p.pane->toggleTablature();
        EXPECT_EQ (p.layout().getFlags() & (notation | tablature), notation);

        // The other switches flip their bit alone and are stored under the prefix.
        const auto before = p.layout().getFlags();
        p.pane->toggleChordNames();
        EXPECT_EQ (p.layout().getFlags(), before ^ 0x20);
        EXPECT_EQ (p.settings().getIntValue ("editor.score.options"), before ^ 0x20);
        EXPECT_EQ (p.pane->isChordNamesShown(), (before & 0x20) == 0);
    }

    TEST (TablatureEditorTest, ChoosingAZoomFromTheToolbarMenuScalesTheScoreAndStoresIt)
    {
        ShownPane p;
        p.pane->applyViewSettings ("editor.score.");
        p.picture();
        drainMessages();
        const auto width100 = p.layout().getContentWidth();
        ASSERT_GT (width100, 0);

        p.pane->getViewport()->getToolbar().onZoomChosen (150);
        drainMessages();

        EXPECT_FLOAT_EQ (p.layout().getScale(), 1.5f);
        EXPECT_EQ (p.pane->getZoomPercent(), 150);
        EXPECT_EQ (p.settings().getIntValue ("editor.score.zoom"), 150);

        p.picture();
        EXPECT_NEAR ((double) p.layout().getContentWidth() / width100, 1.5, 0.1);

        // 20 % is offered and taken, but reads back as 25 % in the next view set-up.
        p.pane->getViewport()->getToolbar().onZoomChosen (20);
        drainMessages();
        EXPECT_EQ (p.pane->getZoomPercent(), 20);
        p.pane->applyViewSettings ("editor.score.");
        EXPECT_EQ (p.pane->getZoomPercent(), 25);
    }

    TEST (TablatureEditorTest, TheZoomComboAsksForItsChoiceAndFollowsZoomsMadeElsewhere)
    {
        ShownPane p;
        p.pane->applyViewSettings ("editor.score.");
        TablatureZoomCombo combo (*p.f.doc, *p.pane);
        EXPECT_EQ (combo.getNumItems(), 11);
        EXPECT_EQ (combo.getSelectedId(), 100);
        EXPECT_EQ (combo.getItemText (0), "20%");

        BusRecorder recorder (*p.f.doc);
        p.f.doc->getEventManager().sendEvent (std::make_shared<ZoomEvent> (2, 200));
        EXPECT_EQ (combo.getSelectedId(), 200);
        EXPECT_TRUE (recorder.zooms.empty() || recorder.zooms.back().first == 2);

        combo.setSelectedId (75, juce::sendNotificationSync);
        drainMessages();
        EXPECT_EQ (p.pane->getZoomPercent(), 75);
    }

    TEST (TablatureEditorTest, APlainWheelStepMovesTheCaretOnceAndCtrlSeeks)
    {
        ShownPane p;
        p.pane->applyViewSettings ("editor.score.");
        BusRecorder recorder (*p.f.doc);

        // The event travels up from the view through the viewport to the pane; the same event
        // handed to the pane again is ignored.
        const auto e = wheelEventFor (p.view(), {}, juce::Time (20000));
        p.view().mouseWheelMove (e, wheel (0.0f, -0.5f));
        p.pane->mouseWheelMove (e.getEventRelativeTo (p.pane.get()), wheel (0.0f, -0.5f));
        drainMessages();
        EXPECT_EQ (recorder.posted, std::vector<int> { 0x34003 });

        recorder.clear();
        p.view().mouseWheelMove (wheelEventFor (p.view(), juce::ModifierKeys::ctrlModifier, juce::Time (20001)), wheel (0.0f, -0.5f));
        p.view().mouseWheelMove (wheelEventFor (p.view(), juce::ModifierKeys::ctrlModifier, juce::Time (20002)), wheel (0.0f, 0.5f));
        p.view().mouseWheelMove (wheelEventFor (p.view(), {}, juce::Time (20003)), wheel (0.0f, 0.5f));
        drainMessages();
        EXPECT_EQ (recorder.posted, (std::vector<int> { 0x33003, 0x33002, 0x34002 }));
    }

    TEST (TablatureEditorTest, ShiftWheelScrollsTheViewAndReportsBothDirections)
    {
        ShownPane p (40, 4, 500, 220);
        p.pane->applyViewSettings ("editor.score.");
        p.picture();
        drainMessages();

        auto& viewport = *p.pane->getViewport();
        ASSERT_GT (p.view().getWidth(), viewport.getViewWidth());
        ASSERT_GT (p.view().getHeight(), viewport.getViewHeight());

        BusRecorder recorder (*p.f.doc);
        p.view().mouseWheelMove (wheelEventFor (p.view(), juce::ModifierKeys::shiftModifier, juce::Time (30000)), wheel (-0.5f, -0.5f));

        EXPECT_GT (viewport.getViewPositionX(), 0);
        EXPECT_GT (viewport.getViewPositionY(), 0);
        EXPECT_EQ (recorder.countUpdates (10), 1);
        EXPECT_EQ (recorder.countUpdates (11), 1);
        drainMessages();
        EXPECT_TRUE (recorder.posted.empty());
        // The viewport hands the wheel back to the pane when the event is over.
        EXPECT_FALSE (viewport.isWheelScrolls());

        // Alt scrolls as well, vertically for a vertical wheel.
        const auto y = viewport.getViewPositionY();
        p.view().mouseWheelMove (wheelEventFor (p.view(), juce::ModifierKeys::altModifier, juce::Time (30001)), wheel (0.0f, 0.3f));
        EXPECT_LT (viewport.getViewPositionY(), y);
        drainMessages();
        EXPECT_TRUE (recorder.posted.empty());
    }

    TEST (TablatureEditorTest, TheViewerShowsWrappedLinesWithTheBirdEyeStripAndNoRows)
    {
        TablatureViewport::setBirdEyeViewFactory ([] (SongDoc&) { return std::make_unique<juce::Component> ("strip"); });
        ShownPane p;

        p.pane->applyViewSettings ("editor.score.");
        EXPECT_EQ (p.layout().getKind(), LayoutBase::linearKind);
        EXPECT_TRUE (p.pane->areRowsShown());
        EXPECT_EQ (p.pane->getViewport()->getBirdEyeView(), nullptr);
        EXPECT_TRUE (p.pane->getRows().front()->isVisible());

        p.pane->applyViewSettings ("viewer.score.");
        EXPECT_EQ (p.layout().getKind(), LayoutBase::verticalKind);
        EXPECT_FALSE (p.pane->areRowsShown());
        EXPECT_FALSE (p.pane->getRows().front()->isVisible());
        ASSERT_NE (p.pane->getViewport()->getBirdEyeView(), nullptr);
        EXPECT_TRUE (p.pane->getViewport()->getBirdEyeView()->isVisible());
        EXPECT_GT (p.pane->getViewport()->getBirdEyeView()->getWidth(), 0);
        EXPECT_TRUE (p.view().getRows().empty());

        // The 3D score window's record has no toolbar.
        p.pane->applyViewSettings ("3d.score.");
        EXPECT_FALSE (p.pane->getViewport()->isToolbarVisible());
        EXPECT_EQ (p.pane->getZoomPercent(), 75);
        TablatureViewport::setBirdEyeViewFactory (nullptr);
    }

    TEST (TablatureEditorTest, TheToolbarSwitchesShowWhatThePaneShows)
    {
        ShownPane p;
        p.settings().setValue ("editor.score.options", 0x400 | tablature);
        p.pane->applyViewSettings ("editor.score.");
        using Toolbar = TablatureViewport::ViewportToolbar;
        auto& toolbar = p.pane->getViewport()->getToolbar();
        EXPECT_FALSE (toolbar.getButton (Toolbar::notationButton).getToggleState());
        EXPECT_TRUE (toolbar.getButton (Toolbar::tablatureButton).getToggleState());
        EXPECT_TRUE (toolbar.getButton (Toolbar::catchPlayheadButton).getToggleState());

        p.pane->toggleScore();
        p.pane->toggleCatchPlayhead();
        EXPECT_TRUE (toolbar.getButton (Toolbar::notationButton).getToggleState());
        EXPECT_FALSE (toolbar.getButton (Toolbar::catchPlayheadButton).getToggleState());
        EXPECT_FALSE (p.settings().getBoolValue ("editor.score.catch.playhead", true));
    }

    TEST (TablatureEditorTest, TheToolbarShowsTheTrackSelectorOnlyForSeveralTracks)
    {
        for (int tracks : { 1, 2 })
        {
            ShownPane p (8, tracks);
            p.pane->applyViewSettings ("editor.score.");
            auto& toolbar = p.pane->getViewport()->getToolbar();
            EXPECT_EQ (toolbar.getButton (TablatureViewport::ViewportToolbar::trackSelectorButton).isVisible(), tracks > 1);
            EXPECT_EQ (toolbar.getShownButtonCount(), tracks > 1 ? 5 : 4);

            for (int i = 0; i < TablatureViewport::ViewportToolbar::numButtons; ++i)
                EXPECT_TRUE (toolbar.getButton (i).hasIcon()) << i;

            // The toolbar takes n squares and n + 1 half gaps of the bottom row.
            const auto c = p.pane->getViewport()->getBottomBarHeight();
            const auto n = toolbar.getShownButtonCount();
            EXPECT_EQ (toolbar.getWidth(), c * n + c * (n + 1) / 2);
        }
    }

    TEST (TablatureEditorTest, TheCaretBlinksOnlyWhileEditing)
    {
        ShownPane p;
        auto& caret = *p.f.doc->getCaret();

        p.pane->setEditMode (true);
        const auto start = caret.isBlinkVisible();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return caret.isBlinkVisible() != start; }, 3000));

        p.pane->setEditMode (false);
        EXPECT_TRUE (caret.isBlinkVisible());
        runMessageLoopFor (450);
        EXPECT_TRUE (caret.isBlinkVisible());

        // Editing switched off at the document stops the blink too.
        p.pane->setEditMode (true);
        p.f.doc->setEditingEnabled (false);
        caret.setBlinkVisible (true);
        runMessageLoopFor (450);
        EXPECT_TRUE (caret.isBlinkVisible());
    }

    namespace
    {
        /** A pane showing the staves, editing on, with the caret on the second beat of bar 2 on string 3. */
        struct CaretPane : ShownPane
        {
            explicit CaretPane (int staves, bool dark = false) : ShownPane (4, 1, 420, 360)
            {
                ui::useTheme (dark);
                settings().setValue ("editor.score.options", 0x400 | staves);
                pane->applyViewSettings ("editor.score.");
                pane->setEditMode (true);
                caret().setPositionLocked (1, 4800 + 960, 3);
                picture();      // lays the song out
            }

            Caret& caret()                                  { return *f.doc->getCaret(); }
            MeasureImpl& caretMeasure()                     { return dynamic_cast<MeasureImpl&> (*caret().getMeasure()); }

            /** The y where the head of the pitch is centred on the caret's staff. */
            int headCentre (int pitch)
            {
                const auto l = layout().px ((float) layout().staffLineSpacing);
                return caretMeasure().y + caretMeasure().getRowTop (SpacingTrack::staff) + Caret::getPitchOffset (layout(), caretMeasure(), pitch) + l / 2;
            }

            void selectPitch (int pitch)
            {
                for (int i = 0; i < caret().getPitchCount(); ++i)
                    if (caret().getPitch (i) == pitch)
                        caret().setPitchIndex (i);
            }
        };
    }

    TEST (TablatureEditorTest, AClickOnTheStaffSelectsTheNaturalAtItsHeight)
    {
        CaretPane p (notation);
        auto& caret = p.caret();
        ASSERT_TRUE (caret.isPitchModeActive()) << "notation without tablature switches pitch entry on";
        const int last = caret.getPitchCount() - 1;

        struct Case { const char* name; int y; int pitch; };
        const Case cases[] = {
            { "above the highest pitch", p.headCentre (caret.getPitch (0)) - 200, caret.getPitch (0) },
            { "below the lowest pitch", p.headCentre (caret.getPitch (last)) + 200, caret.getPitch (last) },
            { "the highest pitch's head", p.headCentre (caret.getPitch (0)), caret.getPitch (0) },
            { "a head on a line, E", p.headCentre (64), 64 },
            { "a head in a space, F", p.headCentre (65), 65 },
            { "middle C's ledger line", p.headCentre (60), 60 },
            { "a sharp's height gives its natural", p.headCentre (61), 60 },
            { "the lowest pitch's head", p.headCentre (caret.getPitch (last)), caret.getPitch (last) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            caret.setPitchIndex (5);
            caret.selectPitchAtY (p.layout(), p.caretMeasure(), c.y);
            EXPECT_EQ (caret.getSelectedPitch(), c.pitch);
        }

        // Outside pitch entry the click leaves the selection alone.
        caret.setPitchMode (false);
        caret.selectPitchAtY (p.layout(), p.caretMeasure(), p.headCentre (64));
        EXPECT_EQ (caret.getSelectedPitch(), -1);
    }

    TEST (TablatureEditorTest, TogglingTheSelectedPitchRemovesItsNoteOrAddsOneOnAFreeString)
    {
        CaretPane p (notation);
        auto& caret = p.caret();
        auto* voice = caret.getBeat()->getVoice (0);
        ASSERT_EQ (voice->getNotes().size(), 1u);
        const auto sounding = voice->getNotes().front();

        caret.selectPitchOfNote (*sounding);
        caret.toggleNoteAtPitch();
        ASSERT_TRUE (runMessageLoopUntil ([&] { return voice->getNotes().empty(); }, 2000)) << "the sounding note goes";

        // Return in the notation (the add-by-score command) posts the add; the posted command is
        // the recorded change, so the command itself answers false. The string whose open pitch
        // lies closest below the pitch takes it: D4 goes to the B string at fret 3.
        p.selectPitch (62);
        EXPECT_FALSE (p.f.actions().perform (std::make_shared<ActionContextBase> (AddNoteByScoreAction::actionId), false, false));
        ASSERT_TRUE (runMessageLoopUntil ([&] { return voice->getNotes().size() == 1; }, 2000));
        const auto added = voice->getNotes().front();
        EXPECT_EQ (added->getValue(), 62);
        EXPECT_EQ (added->getString(), 2);
        EXPECT_EQ (added->getFret(), 3);

        // Toggling the added pitch takes it away again.
        caret.toggleNoteAtPitch();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return voice->getNotes().empty(); }, 2000));
    }

    TEST (TablatureEditorTest, TheCaretIsDrawnInEachOfItsFormsInBothThemes)
    {
        const picture::GoldenFolders goldens { "tests/score/views/golden", "score_views_failures" };

        for (const bool dark : { false, true })
        {
            const juce::String theme = dark ? "dark" : "light";
            SCOPED_TRACE (theme);

            {
                CaretPane p (tablature, dark);
                p.caret().setBlinkVisible (true);
                EXPECT_TRUE (picture::matchesGolden (p.picture(), "caret_tablature_box_" + theme, goldens));
            }
            {
                // Pitch entry off: the box spans the staff at the beat.
                CaretPane p (notation, dark);
                p.caret().setPitchMode (false);
                p.caret().setBlinkVisible (true);
                EXPECT_TRUE (picture::matchesGolden (p.picture(), "caret_notation_box_" + theme, goldens));
            }
            {
                // A pitch high above the staff: ledger lines reach down to the box, the name beside it.
                CaretPane p (notation, dark);
                p.selectPitch (84);
                p.caret().setBlinkVisible (true);
                EXPECT_TRUE (picture::matchesGolden (p.picture(), "caret_pitch_cursor_" + theme, goldens));
            }
            {
                // The pitch that the beat's note sounds: its name takes the frame's colour.
                CaretPane p (notation, dark);
                p.caret().selectPitchOfNote (*p.caret().getBeat()->getVoice (0)->getNotes().front());
                ASSERT_TRUE (p.caret().isPitchFound());
                p.caret().setBlinkVisible (true);
                EXPECT_TRUE (picture::matchesGolden (p.picture(), "caret_pitch_found_" + theme, goldens));
            }
            {
                // A collapsed track of the multi-track layout: the whole measure is the caret.
                CaretPane p (notation | tablature, dark);
                ScoreViewSettings multitrack;
                multitrack.prefix = "editor.score.";
                multitrack.layoutKind = LayoutBase::linearKind;
                multitrack.multitrack = true;
                p.pane->applyViewSettings (multitrack, 100);
                p.caret().getTrack()->setCollapsed (true);
                p.view().relayoutAll();
                p.caret().setPositionLocked (1, 4800 + 960, 3);
                ASSERT_TRUE (p.caret().isOnCollapsedTrack());
                EXPECT_TRUE (picture::matchesGolden (p.picture(), "caret_collapsed_track_" + theme, goldens));
            }
            {
                CaretPane p (notation | tablature, dark);
                p.f.doc->setEditingEnabled (false);
                p.caret().setBlinkVisible (true);
                EXPECT_TRUE (picture::matchesGolden (p.picture(), "caret_editing_off_" + theme, goldens));
            }
        }

        ui::useTheme (false);
    }

    TEST (TablatureEditorTest, LayoutKindsOtherThanVerticalAndHorizontalGiveTheLinearLayout)
    {
        ShownPane p;
        const int kinds[][2] = { { 0, 3 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 5, 3 } };

        for (auto [asked, got] : kinds)
        {
            p.view().installLayout (asked, tablature, 100);
            EXPECT_EQ (p.layout().getKind(), got) << asked;
        }
    }

    //==============================================================================
    TEST (TablaturePopupMenuTest, EscapeClosesTheStripAndTheCommandMenu)
    {
        ShownPane p;
        const auto baseline = juce::Desktop::getInstance().getNumComponents();
        int shownWhileOpen = 0;
        bool menuOpen = false;

        juce::MessageManager::callAsync ([&]
        {
            auto& strips = TablaturePopupMenu::getActiveStrips();
            ASSERT_EQ (strips.size(), 1u);
            shownWhileOpen = juce::Desktop::getInstance().getNumComponents();
            menuOpen = juce::ModalComponentManager::getInstance()->getNumModalComponents() >= 1;
            EXPECT_TRUE (strips.front()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        });

        const auto result = Tablature::showPopupMenu (p.view(), *p.f.doc);
        EXPECT_EQ (result, 0);
        EXPECT_GE (shownWhileOpen, baseline + 2);   // the strip and the command menu
        EXPECT_TRUE (menuOpen);

        EXPECT_TRUE (runMessageLoopUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == baseline; }, 3000));
        EXPECT_TRUE (TablaturePopupMenu::getActiveStrips().empty());
    }

    TEST (TablaturePopupMenuTest, ClosingTheCommandMenuClosesTheStrip)
    {
        ShownPane p;
        const auto baseline = juce::Desktop::getInstance().getNumComponents();

        juce::MessageManager::callAsync ([] { juce::PopupMenu::dismissAllActiveMenus(); });
        EXPECT_EQ (Tablature::showPopupMenu (p.view(), *p.f.doc), 0);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return juce::Desktop::getInstance().getNumComponents() == baseline; }, 3000));
    }

    TEST (TablaturePopupMenuTest, CommandsRefusedWhilePlayingGetNoButton)
    {
        ShownPane p;
        auto& manager = p.f.actions();
        const std::vector<int> stripCommands { 0x3901A, 0x3901B, 0x38006, 0x38007, 0x38008, 0x38009, 0x3800A, 0x3800B, 0x3800C };

        auto buttonsFor = [&] (bool playing)
        {
            p.f.doc->playing = playing;
            TablaturePopupMenu strip (p.view(), *p.f.doc, juce::PopupMenu::Options());
            strip.buildButtons();
            return strip.getButtonCommands();
        };

        const auto idle = buttonsFor (false);
        const auto playing = buttonsFor (true);

        std::vector<int> expectedIdle, expectedPlaying;

        for (auto id : stripCommands)
        {
            p.f.doc->playing = false;
            if (manager.isActionEnabled (id))
                expectedIdle.push_back (id);

            p.f.doc->playing = true;
            if (manager.isActionEnabled (id))
                expectedPlaying.push_back (id);
        }

        p.f.doc->playing = false;
        EXPECT_EQ (idle, expectedIdle);
        EXPECT_EQ (playing, expectedPlaying);
        EXPECT_FALSE (idle.empty());
        EXPECT_LT (playing.size(), idle.size());    // the note commands are refused while playing
    }

    TEST (TablaturePopupMenuTest, TheStripStaysInsideTheDisplayNearItsEdges)
    {
        ShownPane p;
        TablaturePopupMenu strip (p.view(), *p.f.doc, juce::PopupMenu::Options());
        strip.buildButtons();
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;

        for (auto target : { juce::Point<int> (area.getRight() - 2, area.getBottom() - 2), area.getTopLeft(), area.getCentre() })
        {
            const auto bounds = strip.calculatePosition ({ target.x, target.y, 0, 0 });
            EXPECT_GT (bounds.getWidth(), 0);
            EXPECT_GE (bounds.getX(), area.getX() + 1);
            EXPECT_GE (bounds.getY(), area.getY() + 1);
            EXPECT_LE (bounds.getRight(), area.getRight() - 6);
            EXPECT_LE (bounds.getBottom(), area.getBottom() - 6);
        }

        // In the middle the strip's bottom lies one border above the target.
        const auto middle = strip.calculatePosition ({ area.getCentreX(), area.getCentreY(), 0, 0 });
        EXPECT_EQ (middle.getBottom(), area.getCentreY() - TablaturePopupMenu::borderSize);
    }
}

namespace pvl::test
{
    TEST (TablatureWindowTest, TheWindowShowsThePaneWithTheThreeDSettingsAndRunsTheStaffCommands)
    {
        ShownPane p;
        p.pane->applyViewSettings ("editor.score.");
        auto& pane = *p.pane;
        p.window.reset();

        {
            TablatureWindow window (*p.f.doc, pane);
            window.setSize (500, 300);
            EXPECT_EQ (pane.getParentComponent(), &window);
            EXPECT_EQ (pane.getSettingsPrefix(), "3d.score.");
            EXPECT_EQ (pane.getZoomPercent(), 75);
            EXPECT_FALSE (pane.getViewport()->isToolbarVisible());
            EXPECT_EQ (pane.getBounds(), juce::Rectangle<int> (0, TablatureWindow::toolbarHeight, 500, 300 - TablatureWindow::toolbarHeight));
            EXPECT_EQ (window.getZoomCombo().getSelectedId(), 75);

            BusRecorder recorder (*p.f.doc);
            window.getNotationButton().triggerClick();
            window.getTablatureButton().triggerClick();
            drainMessages();    // the clicks
            drainMessages();    // the commands they posted
            EXPECT_EQ (recorder.posted, (std::vector<int> { 0x3200A, 0x3200B }));
        }

        // The pane is the document's: it outlives the window.
        EXPECT_EQ (pane.getParentComponent(), nullptr);
    }
}
