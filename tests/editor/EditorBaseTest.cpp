#include "EditorTestSupport.h"

#include "editor/EditorBase.h"
#include "editor/EditorViewport.h"
#include "score/doc/EditorManager.h"
#include "ui/StandardLookAndFeel.h"

namespace pvl::test
{
    namespace
    {
        struct TestEditor : public EditorBase
        {
            using EditorBase::EditorBase;
            void setEditingEnabled (bool) override {}
        };

        constexpr int caretRight = 0x34003, caretLeft = 0x34002, seekForward = 0x33003, seekBackward = 0x33002;
    }

    TEST (EditorBaseTest, WheelDirectionModifiersAndCaretWheelChooseTheCommand)
    {
        struct Case { float dx, dy; bool reversed, ctrl, caretWheel; int expected; };
        const Case cases[] = {
            { 0.0f, -0.5f, false, false, true, caretRight },    // towards the end of the song
            { 0.0f,  0.5f, false, false, true, caretLeft },
            { 0.0f, -0.5f, false, true,  true, seekForward },
            { 0.0f,  0.5f, false, true,  true, seekBackward },
            { 0.0f, -0.5f, true,  false, true, caretLeft },     // a reversed wheel inverts
            { 0.6f,  0.1f, false, false, true, caretRight },    // horizontal-dominant: -deltaX
            { -0.6f, 0.1f, false, false, true, caretLeft },
            { 0.0f,  0.0f, false, false, true, 0 },             // no movement, nothing
            { 0.0f, -0.5f, false, false, false, seekForward },  // caret wheel off seeks
            { 0.0f,  0.5f, false, true,  false, seekBackward },
        };

        DocFixture f;
        TestEditor editor (*f.doc);
        editor.setSize (100, 100);
        BusRecorder recorder (*f.doc);
        juce::int64 ms = 1000;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.dx) + " " + juce::String (c.dy) + " rev " + juce::String ((int) c.reversed)
                          + " ctrl " + juce::String ((int) c.ctrl) + " caret " + juce::String ((int) c.caretWheel));
            recorder.clear();
            editor.setCaretWheel (c.caretWheel);
            const auto mods = c.ctrl ? juce::ModifierKeys::ctrlModifier : 0;
            editor.mouseWheelMove (wheelEventFor (editor, juce::ModifierKeys (mods), juce::Time (ms += 10)), wheel (c.dx, c.dy, c.reversed));
            drainMessages();

            if (c.expected == 0)
                EXPECT_TRUE (recorder.posted.empty());
            else
                EXPECT_EQ (recorder.posted, std::vector<int> { c.expected });
        }
    }

    TEST (EditorBaseTest, TheSameWheelEventReachingTheEditorTwiceMovesTheCaretOnce)
    {
        DocFixture f;
        TestEditor editor (*f.doc);
        editor.setSize (100, 100);
        BusRecorder recorder (*f.doc);

        const auto e = wheelEventFor (editor, {}, juce::Time (5000));
        editor.mouseWheelMove (e, wheel (0.0f, -0.5f));
        editor.mouseWheelMove (e, wheel (0.0f, -0.5f));
        drainMessages();
        EXPECT_EQ (recorder.posted, std::vector<int> { caretRight });

        editor.mouseWheelMove (wheelEventFor (editor, {}, juce::Time (5001)), wheel (0.0f, -0.5f));
        drainMessages();
        EXPECT_EQ (recorder.posted.size(), 2u);
    }

    TEST (EditorBaseTest, WithTheCaretWheelOffSeekingWaitsForTheCommandToBeAvailable)
    {
        DocFixture f;
        TestEditor editor (*f.doc);
        editor.setSize (100, 100);
        editor.setCaretWheel (false);
        BusRecorder recorder (*f.doc);

        f.actions().setMask (0);   // no command is available
        editor.mouseWheelMove (wheelEventFor (editor, {}, juce::Time (7000)), wheel (0.0f, -0.5f));
        drainMessages();
        EXPECT_TRUE (recorder.posted.empty());
    }

    TEST (EditorBaseTest, CurrentMeasureNumberFollowsTheCaretAndIsMinusOneWithoutMeasures)
    {
        DocFixture f (6, 1);
        TestEditor editor (*f.doc);
        EXPECT_EQ (editor.getCurrentMeasureNumber(), 1);

        ASSERT_TRUE (f.doc->moveCaretToMeasure (5));
        EXPECT_EQ (editor.getCurrentMeasureNumber(), 5);
        EXPECT_EQ (editor.getCurrentMeasure(), f.doc->getCurrentMeasure());

        DocFixture empty (0, 1);
        TestEditor emptyEditor (*empty.doc);
        EXPECT_EQ (emptyEditor.getCurrentMeasureNumber(), -1);
    }

    //==============================================================================
    namespace
    {
        struct AreaListener : public EditorViewport::Listener
        {
            void viewportAreaChanged (EditorViewport&, const juce::Rectangle<int>& area) override  { areas.push_back (area); }
            std::vector<juce::Rectangle<int>> areas;
        };

        /** A viewport over a 1000 x 1000 content in a parent that records the wheel events it gets. */
        struct ViewportFixture
        {
            ViewportFixture (int horizontalKind, int verticalKind)
                : viewport (&f.doc->getEditorManager(), horizontalKind, verticalKind), recorder (*f.doc)
            {
                juce::LookAndFeel::setDefaultLookAndFeel (&lnf);
                content.setSize (1000, 1000);
                viewport.setViewedComponent (&content, false);
                viewport.setBounds (0, 0, 200, 150);
                parent.setSize (200, 150);
                parent.addAndMakeVisible (viewport);
                viewport.addListener (&listener);
                recorder.clear();
            }

            ~ViewportFixture()
            {
                viewport.removeListener (&listener);
                juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            }

            struct Parent : public EditorBase
            {
                using EditorBase::EditorBase;
                void setEditingEnabled (bool) override {}
            };

            cmn::StandardLookAndFeel lnf;
            DocFixture f;
            juce::Component content;
            Parent parent { *f.doc };
            EditorViewport viewport;
            BusRecorder recorder;
            AreaListener listener;
        };
    }

    TEST (EditorViewportTest, ScrollingSendsTheOwnersKindsAtOnceAndAlwaysTellsTheListeners)
    {
        struct Case { int hKind, vKind; bool notify; juce::Point<int> to; std::vector<int> expected; };
        const Case cases[] = {
            { 10, 11, true,  { 0, 40 },  { 11 } },         // vertical only
            { 10, 11, true,  { 30, 0 },  { 10 } },
            { 10, 11, true,  { 30, 40 }, { 10, 11 } },
            { 15, 16, true,  { 0, 40 },  { 16 } },
            { -1, -1, true,  { 30, 40 }, {} },             // the mixer's viewport sends nothing
            { 10, 11, false, { 30, 40 }, {} },             // notify off
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.hKind) + "/" + juce::String (c.vKind) + " notify " + juce::String ((int) c.notify));
            ViewportFixture v (c.hKind, c.vKind);
            v.viewport.setNotify (c.notify);
            v.listener.areas.clear();
            v.viewport.setViewPosition (c.to);

            // Sent synchronously: seen before any message is delivered.
            EXPECT_EQ (v.recorder.updates, c.expected);
            ASSERT_FALSE (v.listener.areas.empty());
            EXPECT_EQ (v.listener.areas.back().getPosition(), c.to);
        }
    }

    TEST (EditorViewportTest, WheelScrollsOnlyWhenAllowedAndOtherwiseReachesTheEditor)
    {
        ViewportFixture v (10, 11);
        BusRecorder& recorder = v.recorder;

        // Wheel scrolling on: the viewport scrolls, the editor hears nothing.
        v.viewport.mouseWheelMove (wheelEventFor (v.viewport, {}, juce::Time (100)), wheel (0.0f, -0.5f));
        drainMessages();
        EXPECT_GT (v.viewport.getViewPositionY(), 0);
        EXPECT_TRUE (recorder.posted.empty());

        // An event addressed to another component is ignored.
        const auto y = v.viewport.getViewPositionY();
        v.viewport.mouseWheelMove (wheelEventFor (v.content, {}, juce::Time (101)), wheel (0.0f, -0.5f));
        EXPECT_EQ (v.viewport.getViewPositionY(), y);

        // Ctrl is not used for scrolling: it goes on to the editor, which seeks.
        v.viewport.mouseWheelMove (wheelEventFor (v.viewport, juce::ModifierKeys::ctrlModifier, juce::Time (102)), wheel (0.0f, -0.5f));
        drainMessages();
        EXPECT_EQ (recorder.posted, std::vector<int> { seekForward });

        // Wheel scrolling off: everything goes to the editor's caret handling.
        recorder.clear();
        v.viewport.setWheelScrolls (false);
        v.viewport.mouseWheelMove (wheelEventFor (v.viewport, {}, juce::Time (103)), wheel (0.0f, -0.5f));
        drainMessages();
        EXPECT_EQ (v.viewport.getViewPositionY(), y);
        EXPECT_EQ (recorder.posted, std::vector<int> { caretRight });
    }

    TEST (EditorViewportTest, EdgeShadowsShowWhereTheContentGoesOn)
    {
        ViewportFixture v (10, 11);
        v.viewport.setScrollBarsShown (false, false);

        auto picture = [&v]
        {
            juce::Image image (juce::Image::ARGB, v.viewport.getWidth(), v.viewport.getHeight(), true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::white);
            v.viewport.paintOverChildren (g);
            return image;
        };

        auto isShaded = [] (const juce::Image& image, int y) { return image.getPixelAt (50, y).getBrightness() < 0.99f; };

        // At the top of a taller content: no top shadow, a bottom one.
        auto atTop = picture();
        EXPECT_FALSE (isShaded (atTop, 0));
        EXPECT_TRUE (isShaded (atTop, v.viewport.getHeight() - 1));

        // At the bottom: the top shadow, no bottom one.
        v.viewport.setViewPosition (0, 1000);
        auto atBottom = picture();
        EXPECT_TRUE (isShaded (atBottom, 0));
        EXPECT_FALSE (isShaded (atBottom, v.viewport.getHeight() - 1));

        // Content that fits: none.
        v.content.setSize (100, 100);
        auto fitting = picture();
        EXPECT_FALSE (isShaded (fitting, 0));
        EXPECT_FALSE (isShaded (fitting, v.viewport.getHeight() - 1));
    }
}
