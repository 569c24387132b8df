#include "MainWindowRun.h"

#include "commands/app/ViewSetPlayerScoreView.h"
#include "editor/EditorTestSupport.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/doc/SongDocFactory.h"
#include "score/layout/LayoutBase.h"
#include "score/model/Chord.h"
#include "score/model/SongFactory.h"
#include "score/views/BaseSongView.h"
#include "score/views/SongDocEditor.h"
#include "score/views/SongDocToolbar.h"
#include "score/views/Tablature.h"
#include "score/views/TablatureEditor.h"
#include "score/views/TablatureViewport.h"
#include "support/GoldenPicture.h"
#include "ui/SvgButtonsGroup.h"

using namespace main_window_test;

namespace song_views_app_test
{
    using pvl::test::drainMessages;
    using pvl::test::runMessageLoopUntil;

    constexpr int numMeasures = 40;

    /** A song of our own format: two guitar tracks of 40 bars, each bar four strummed chords
        named on its first beat. */
    juce::File writeChordSong (const juce::File& file)
    {
        auto document = SarnGlobal::getDocumentFactory()->newDocument (0);
        auto& manager = *document->getSongManager();
        auto& factory = *manager.getFactory();
        auto song = factory.createSong();

        struct Shape { const char* name; int frets[6]; };
        const Shape shapes[] = { { "C",  { 0, 1, 0, 2, 3, -1 } }, { "G",  { 3, 0, 0, 0, 2, 3 } },
                                 { "Am", { 0, 1, 2, 2, 0, -1 } }, { "F",  { 1, 1, 2, 3, 3, 1 } } };

        for (int i = 0; i < numMeasures; ++i)
            manager.appendMeasure (song.get());

        for (int t = 0; t < 2; ++t)
        {
            auto track = manager.createScoreTrack (song.get(), 25);
            manager.insertTrack (song.get(), track, -1);

            for (auto& measure : track->getMeasures())
            {
                const auto& shape = shapes[(measure->getHeader()->getNumber() - 1) % 4];

                for (int b = 0; b < 4; ++b)
                {
                    auto beat = factory.createBeat();
                    beat->setStart (measure->getHeader()->getStart() + b * 960);

                    if (b == 0)
                    {
                        auto chord = factory.createChord (6);
                        chord->setName (shape.name);

                        for (int s = 0; s < 6; ++s)
                            chord->setFret (s, shape.frets[s]);

                        beat->setChord (chord);
                    }

                    for (int s = 0; s < 6; ++s)
                    {
                        if (shape.frets[s] < 0)
                            continue;

                        auto note = factory.createNote();
                        note->setString (s + 1);
                        note->setFret (shape.frets[s]);
                        beat->getVoice()->addNote (note);
                    }

                    beat->getVoice()->setEmpty (false);
                    measure->addBeat (beat);
                }
            }
        }

        document->setSong (song);
        EXPECT_EQ (document->saveToFile (file.getFullPathName()), "");
        return file;
    }

    /** The application run with fresh settings and the chord song opened through its open
        path, in a main window of a fixed size. */
    class SongViewsAppRun : public MainWindowRun
    {
    protected:
        void SetUp() override
        {
            MainWindowRun::SetUp();
            writeMainSettings (true, true);
            start();
            frame()->setBounds (0, 0, 1200, 820);

            const auto file = writeChordSong (pvl::test::makeTempFolder ("songs").getChildFile ("Chords.song"));
            ASSERT_TRUE (SarnGlobal::getInstance()->openFileInMainWindow (file.getFullPathName()));
            ASSERT_TRUE (runMessageLoopUntil ([this]
            {
                auto* e = editor();
                return e != nullptr && e->getSongDocument() != nullptr && e->getSongDocument()->getSong() != nullptr
                    && (int) e->getSongDocument()->getSong()->getMeasureHeaders().size() == numMeasures
                    && e->getViewMode() == 2 && pane() != nullptr && pane()->isShowing();
            }));
            settle();
        }

        static pvl::SongDocEditor* editor()
        {
            auto* client = dynamic_cast<pvl::SarnClientWnd*> (SarnGlobal::getInstance()->getMainClientWindow());
            return client != nullptr ? dynamic_cast<pvl::SongDocEditor*> (client->getEditorView().get()) : nullptr;
        }

        static pvl::SongDoc& document()         { return *editor()->getSongDocument(); }
        static pvl::TablatureEditor* pane()     { return editor() != nullptr ? document().getTablatureEditor().get() : nullptr; }
        static pvl::Tablature& view()           { return *pane()->getTablature(); }

        /** Lets the posted layout and repaint work run. */
        static void settle()
        {
            for (int i = 0; i < 3; ++i)
            {
                drainMessages();
                pvl::test::runMessageLoopFor (50);
            }
        }

        /** The main window's content as it is painted now, the caret drawn. */
        static juce::Image screenshot()
        {
            settle();
            document().getCaret()->setBlinkVisible (true);
            auto& client = *SarnGlobal::getInstance()->getMainClientWindow();
            return client.createComponentSnapshot (client.getLocalBounds(), true, 1.0f);
        }

        static ::testing::AssertionResult matches (const juce::Image& image, const juce::String& name)
        {
            return pvl::test::picture::matchesGolden (image, name, { "tests/app/shell/golden", "app_shell_failures" });
        }
    };
}

using namespace song_views_app_test;

TEST_F (SongViewsAppRun, TheOpenedSongShowsInTheEditorViewAndTheViewerInBothThemes)
{
    auto* app = SarnGlobal::getInstance();

    for (const auto theme : { 0, 2 })
    {
        const juce::String suffix = theme == 0 ? "light" : "dark";
        app->setColourTheme (theme, false);
        EXPECT_TRUE (editor()->getViewMode() == 2 || editor()->getViewMode() == 5);

        if (editor()->getViewMode() != 2)
            editor()->setViewMode (2, {});

        EXPECT_TRUE (matches (screenshot(), "song_editor_view_" + suffix));

        editor()->setViewMode (5, {});
        settle();
        EXPECT_TRUE (matches (screenshot(), "song_viewer_" + suffix));
    }

    app->setColourTheme (0, false);
}

TEST_F (SongViewsAppRun, WheelStepsScrollOrMoveTheCaretAndTheZoomMenuScalesTheScore)
{
    pvl::test::BusRecorder recorder (document());
    auto& viewport = *pane()->getViewport();

    // Shift+wheel scrolls the view both ways and reports it.
    view().mouseWheelMove (pvl::test::wheelEventFor (view(), juce::ModifierKeys::shiftModifier, juce::Time (40000)),
                           pvl::test::wheel (-0.5f, -0.5f));
    EXPECT_GT (viewport.getViewPositionX() + viewport.getViewPositionY(), 0);
    EXPECT_EQ (recorder.countUpdates (10) + recorder.countUpdates (11) > 0, true);
    drainMessages();
    EXPECT_TRUE (recorder.posted.empty());

    // A plain wheel step moves the caret once, though the event reaches the pane twice;
    // with Ctrl it seeks.
    recorder.clear();
    const auto step = pvl::test::wheelEventFor (view(), {}, juce::Time (40001));
    view().mouseWheelMove (step, pvl::test::wheel (0.0f, -0.5f));
    pane()->mouseWheelMove (step.getEventRelativeTo (pane()), pvl::test::wheel (0.0f, -0.5f));
    drainMessages();
    EXPECT_EQ (recorder.posted, std::vector<int> { 0x34003 });

    recorder.clear();
    view().mouseWheelMove (pvl::test::wheelEventFor (view(), juce::ModifierKeys::ctrlModifier, juce::Time (40002)),
                           pvl::test::wheel (0.0f, -0.5f));
    drainMessages();
    EXPECT_EQ (recorder.posted, std::vector<int> { 0x33003 });

    // 150 % from the viewport toolbar's zoom menu: a larger score, stored for the editor view.
    const auto before = screenshot();
    const auto widthAt100 = view().getLayout()->getContentWidth();
    viewport.getToolbar().onZoomChosen (150);
    settle();
    EXPECT_FLOAT_EQ (view().getLayout()->getScale(), 1.5f);
    EXPECT_EQ (SarnGlobal::getInstance()->getSettings()->getIntValue ("editor.score.zoom"), 150);
    EXPECT_NEAR ((double) view().getLayout()->getContentWidth() / widthAt100, 1.5, 0.1);
    EXPECT_FALSE (screenshot().getPixelAt (0, 0) == juce::Colour() && before.getPixelAt (0, 0) == juce::Colour());
}

TEST_F (SongViewsAppRun, TheViewerButtonPostsItsCommandAndTheViewerWrapsLinesWithTheStrip)
{
    pvl::test::BusRecorder recorder (document());
    auto* group = editor()->getToolbar().getViewModeGroup();
    ASSERT_NE (group, nullptr);

    editor()->getToolbar().groupButtonClicked (5);
    ASSERT_TRUE (runMessageLoopUntil ([] { return editor()->getViewMode() == 5; }));
    settle();

    // The viewer's pane lays the score out in wrapped lines, with the bird's-eye strip below.
    EXPECT_EQ (view().getLayout()->getKind(), pvl::LayoutBase::verticalKind);
    EXPECT_NE (pane()->getViewport()->getBirdEyeView(), nullptr);
    EXPECT_TRUE (pane()->getViewport()->getBirdEyeView()->isVisible());
    EXPECT_FALSE (document().isEditingEnabled());
    EXPECT_EQ (document().getActionManager().getMask() & 0xE000, 0x8000);
}
