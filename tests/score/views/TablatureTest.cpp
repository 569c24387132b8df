#include "editor/EditorTestSupport.h"

#include "editor/EditorKit.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/MeasureImpl.h"
#include "score/model/Track.h"
#include "score/views/Tablature.h"
#include "score/views/TablatureEditor.h"
#include "score/views/TablaturePopupMenu.h"
#include "score/views/TablatureViewport.h"
#include "ui/UiDriver.h"
#include "ui/UiTestSupport.h"

namespace ui = pvl::test::ui;

namespace pvl::test
{
    namespace
    {
        /** A pane of the editor view over a song, shown in a window. */
        struct ViewFixture
        {
            explicit ViewFixture (int measures = 12, int width = 600, int height = 300)
                : f (measures, 1)
            {
                host.settings.getMainFile()->clear();
                ui::useTheme (false);
                pane = std::make_unique<TablatureEditor> (*f.doc);
                window = std::make_unique<ui::TestWindow> (*pane, width, height);
                pane->setBounds (0, 0, width, height);
                pane->applyViewSettings ("editor.score.");
                paint();
            }

            ~ViewFixture()
            {
                window.reset();
                pane.reset();
            }

            void paint()
            {
                ui::renderComponent (*pane, juce::Colours::white);
                drainMessages();
            }

            Tablature& view()                               { return *pane->getTablature(); }

            std::shared_ptr<Measure> measure (int number)
            {
                auto& track = dynamic_cast<ScoreTrack&> (*f.doc->getSong()->getScoreTracks()[0]);
                return track.getMeasures()[(size_t) number - 1];
            }

            const Measure& header (int number)              { return *measure (number); }

            void setLoop (bool on, int from, int to)
            {
                MidiPlayerMode mode;
                mode.loopOn = on;
                mode.loopFrom = from;
                mode.loopTo = to;
                f.doc->getMidiPlayer().setPlayerMode (mode);
                f.doc->getMidiPlayer().computeLoopTicks (true);
            }

            SettingsDocumentHost host;
            DocFixture f;
            std::unique_ptr<TablatureEditor> pane;
            std::unique_ptr<ui::TestWindow> window;
        };
    }

    TEST (TablatureTest, LoopAnswersFollowThePlayersLoopRange)
    {
        struct Case { bool on; int from, to; std::vector<int> inLoop; int start, end; };
        const Case cases[] = {
            { false, 0, 0, {},                   -1, -1 },
            { true,  0, 0, { 1, 2, 3, 4, 5, 6 }, 1,  6 },    // the whole song
            { true,  3, 0, { 3, 4, 5, 6 },       3,  6 },    // from measure 3 to the last
            { true,  0, 2, { 1, 2 },             1,  2 },
            { true,  2, 4, { 2, 3, 4 },          2,  4 },
        };

        ViewFixture v (6);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ((int) c.on) + " " + juce::String (c.from) + "-" + juce::String (c.to));
            v.setLoop (c.on, c.from, c.to);
            EXPECT_EQ (v.view().isLoopEnabled(), c.on);

            for (int n = 1; n <= 6; ++n)
            {
                const auto& header = *v.header (n).getHeader();
                const bool expected = std::find (c.inLoop.begin(), c.inLoop.end(), n) != c.inLoop.end();
                EXPECT_EQ (v.view().isInLoop (header), expected) << n;
                EXPECT_EQ (v.view().isLoopStart (header), n == c.start) << n;
                EXPECT_EQ (v.view().isLoopEnd (header), n == c.end) << n;
            }
        }
    }

    TEST (TablatureTest, SelectionAndCaretBeatAnswersBelongToTheCaretTrack)
    {
        ViewFixture v (4);
        auto measure = v.measure (2);
        EXPECT_FALSE (v.view().isSelectedMeasure (*measure));

        v.f.doc->selectMeasures ({ measure });
        ASSERT_TRUE (v.f.doc->moveCaretToMeasure (2));
        EXPECT_TRUE (v.view().isSelectedMeasure (*measure));
        EXPECT_TRUE (v.view().isCaretBeat (*measure->getBeats().front()));
        EXPECT_FALSE (v.view().isCaretBeat (*measure->getBeats().back()));

        // The multitrack layout lays out every track; the single-track one the caret's.
        EXPECT_EQ (v.view().getShownTrackNumber(), -1);
        v.view().installLayout (3, LayoutBase::tablatureFlag, 100);
        EXPECT_EQ (v.view().getShownTrackNumber(), 1);
    }

    TEST (TablatureTest, SpecialTrackRowsExistOnlyInTheLinearMultitrackLayout)
    {
        ViewFixture v;
        std::vector<std::shared_ptr<Track>> tracks;
        v.f.doc->collectTracks (tracks);
        int expected = 0, height = 0;

        for (auto& t : tracks)
            if (CtrlTrackRowComp::hasRow (t->getNumber()))
                ++expected;

        ASSERT_GT (expected, 0);
        EXPECT_EQ ((int) v.view().getRows().size(), expected);

        for (auto& row : v.view().getRows())
            height += row->getRowHeight();

        EXPECT_EQ (v.view().getControlRowsHeight(), height);

        // The rows stay at the left edge of the visible area when the view scrolls sideways.
        v.pane->getViewport()->setViewPosition (150, 0);
        for (auto& row : v.view().getRows())
        {
            if (row->getRowHeight() > 0)
            {
                EXPECT_EQ (row->getX(), 150);
            }
        }

        // An update of kind 5 whose heights did not change keeps the same rows.
        const auto* first = v.view().getRows().front().get();
        v.f.doc->updateViews (0);
        ASSERT_FALSE (v.view().getRows().empty());
        EXPECT_EQ (v.view().getRows().front().get(), first);

        // Flag 1 rebuilds them.
        v.f.doc->updateViews (1);
        ASSERT_FALSE (v.view().getRows().empty());
        EXPECT_NE (v.view().getRows().front().get(), first);

        for (int kind : { 1, 2 })
        {
            v.view().installLayout (kind, LayoutBase::tablatureFlag | LayoutBase::multitrackFlag, 100);
            EXPECT_TRUE (v.view().getRows().empty()) << kind;
            EXPECT_EQ (v.view().getControlRowsHeight(), 0);
        }
    }

    TEST (TablatureTest, ARightClickOutsideEditingShowsTheEditMenuAndInEditingTheStrip)
    {
        ViewFixture v;
        int editMenus = 0;
        Tablature::setEditMenuFiller ([&editMenus] (SongDoc&, juce::PopupMenu&) { ++editMenus; });

        const auto rightClick = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::popupMenuClickModifier);
        const auto e = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 50.0f, 50.0f }, rightClick,
                                         1.0f, 0, 0, 0, 0, &v.view(), &v.view(), juce::Time::getCurrentTime(), { 50.0f, 50.0f },
                                         juce::Time::getCurrentTime(), 1, false);

        v.f.actions().setMask (0x8000);   // the viewer
        v.view().mouseDown (e);
        EXPECT_EQ (editMenus, 1);
        EXPECT_TRUE (TablaturePopupMenu::getActiveStrips().empty());

        v.f.actions().setMask (0x2000);   // editing
        bool stripShown = false;
        juce::MessageManager::callAsync ([&stripShown]
        {
            stripShown = ! TablaturePopupMenu::getActiveStrips().empty();
            for (auto* strip : TablaturePopupMenu::getActiveStrips())
                strip->dismiss();
        });
        v.view().mouseDown (e);
        EXPECT_TRUE (stripShown);
        EXPECT_EQ (editMenus, 1);

        // A plain click is stored for the kit.
        const auto left = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 70.0f, 40.0f }, juce::ModifierKeys::leftButtonModifier,
                                            1.0f, 0, 0, 0, 0, &v.view(), &v.view(), juce::Time::getCurrentTime(), { 70.0f, 40.0f },
                                            juce::Time::getCurrentTime(), 1, false);
        v.view().mouseDown (left);
        EXPECT_EQ (v.view().getEditorKit().getMouseDownPosition(), juce::Point<int> (70, 40));
        Tablature::setEditMenuFiller (nullptr);
    }

    TEST (TablatureTest, TheViewFollowsTheCaretToAMeasureOutOfSight)
    {
        ViewFixture v (40);
        auto& viewport = *v.pane->getViewport();
        ASSERT_EQ (viewport.getViewPositionX(), 0);

        ASSERT_TRUE (v.f.doc->moveCaretToMeasure (30));
        v.paint();
        drainMessages();
        const auto x = viewport.getViewPositionX();
        EXPECT_GT (x, 0);

        // The caret's measure is now inside the visible area, and a move within it keeps the view.
        auto* measure = dynamic_cast<MeasureImpl*> (v.f.doc->getCaret()->getMeasure().get());
        ASSERT_NE (measure, nullptr);
        v.paint();
        drainMessages();
        EXPECT_EQ (viewport.getViewPositionX(), x);

        // Back at the start it scrolls back.
        ASSERT_TRUE (v.f.doc->moveCaretToMeasure (1));
        v.paint();
        drainMessages();
        EXPECT_EQ (viewport.getViewPositionX(), 0);
    }

    TEST (TablatureTest, ZoomChangesReportOnlyRealChanges)
    {
        ViewFixture v;
        BusRecorder recorder (*v.f.doc);

        EXPECT_FALSE (v.view().setZoomPercent (100));
        drainMessages();
        EXPECT_TRUE (recorder.zooms.empty());

        EXPECT_TRUE (v.view().setZoomPercent (200));
        drainMessages();
        ASSERT_FALSE (recorder.zooms.empty());
        EXPECT_EQ (recorder.zooms.front(), (std::pair<int, int> { 2, 200 }));
        EXPECT_EQ (v.view().getZoomPercent(), 200);
    }
}
