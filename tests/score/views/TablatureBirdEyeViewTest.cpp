#include "ViewsTestSupport.h"

#include "commands/framework/TransportEvent.h"
#include "score/doc/MidiPlayer.h"
#include "score/model/GSarnset.h"
#include "score/model/LayoutStyles.h"
#include "score/model/Marker.h"
#include "score/views/TablatureBirdEyeView.h"

namespace pvl::test
{
    namespace
    {
        // Ten measures over 201 pixels: every measure box is 20 pixels wide, measure n starting
        // at x = 20 (n - 1).
        constexpr int stripWidth = 201, stripHeight = 30;

        int centreOf (int measureNumber)    { return (measureNumber - 1) * 20 + 10; }

        struct StripFixture
        {
            explicit StripFixture (const std::set<int>& emptyMeasures = {}, bool withPluginSet = false)
            {
                doc = makeViewDocument (10, 2, emptyMeasures);

                if (withPluginSet)
                {
                    auto& song = *doc->getSong();
                    song.addPluginSet (doc->getSongFactory().createPluginSet());

                    while (song.getPluginSets().size() < 2)
                        song.addPluginSet (doc->getSongFactory().createPluginSet());

                    song.getMeasureHeaders()[4]->setSarnSet (1);
                }

                strip = std::make_unique<TablatureBirdEyeView> (*doc);
                strip->setSize (stripWidth, stripHeight);

                // Plain colours, so that a pixel tells which layer drew it.
                LayoutStyles styles;
                styles.colours[1] = 0xFFFFFFFF;     // background
                styles.colours[2] = 0xFFFFFF00;     // selection
                styles.colours[3] = 0x80FF0000;     // outside the loop
                styles.colours[10] = 0xFF00FF00;    // loop start
                styles.colours[11] = 0xFF0000FF;    // loop end
                strip->applyLayoutColours (styles);
            }

            juce::Image render()
            {
                juce::Image image (juce::Image::ARGB, stripWidth, stripHeight, true);
                juce::Graphics g (image);
                strip->paintEntireComponent (g, true);
                return image;
            }

            void press (int x, juce::ModifierKeys mods = leftButton)  { strip->mouseDown (mouseAt (*strip, { x, 15 }, mods)); }
            void drag (int from, int x)         { strip->mouseDrag (mouseAt (*strip, { x, 15 }, leftButton, { from, 15 })); }
            void release (int from, int x)      { strip->mouseUp (mouseAt (*strip, { x, 15 }, leftButton, { from, 15 })); }

            std::shared_ptr<SongDoc> doc;
            std::unique_ptr<TablatureBirdEyeView> strip;
        };
    }

    TEST (TablatureBirdEyeView, MeasureUnderThePointerFollowsTheBoxes)
    {
        StripFixture f;
        ASSERT_FLOAT_EQ (f.strip->getMeasureWidth(), 20.0f);

        const struct { int x, measure; } cases[] = {
            { -1, -1 }, { 0, 1 }, { 9, 1 }, { 10, 1 }, { 31, 2 }, { 70, 4 }, { 199, 10 }, { 201, 11 }, { 202, -1 }
        };

        for (const auto& c : cases)
            EXPECT_EQ (f.strip->measureAt (c.x), c.measure) << "x " << c.x;
    }

    TEST (TablatureBirdEyeView, AClickGoesToTheMeasureUnlessItIsTheCurrentOne)
    {
        StripFixture f;
        PostedCommands posted (*f.doc);
        ASSERT_EQ (f.strip->getCurrentMeasureIndex(), 0);

        f.press (centreOf (1));
        f.release (centreOf (1), centreOf (1));
        drainMessages();
        EXPECT_TRUE (posted.gotoTargets().empty());

        f.press (centreOf (4));
        f.release (centreOf (4), centreOf (4));
        drainMessages();
        EXPECT_EQ (posted.gotoTargets(), std::vector<int> { 4 });

        // A click without movement selects nothing.
        EXPECT_TRUE (f.doc->getSelection().empty());
        EXPECT_EQ (f.strip->getRangeFirst(), -1);

        // A right click jumps as well, and starts no range.
        f.press (centreOf (7), rightButton);
        drainMessages();
        EXPECT_EQ (posted.gotoTargets().back(), 7);
        EXPECT_FALSE (f.strip->isDragging());
    }

    TEST (TablatureBirdEyeView, ADragShowsTheRangeAndSelectsItsMeasures)
    {
        StripFixture f;

        f.press (centreOf (2));
        EXPECT_TRUE (f.strip->isDragging());
        EXPECT_EQ (f.strip->getSelectionBubbleText(), "");

        f.drag (centreOf (2), centreOf (3));
        EXPECT_EQ (f.strip->getSelectionBubbleText(), "Selected measure(s): 2 - 3");

        f.drag (centreOf (2), centreOf (5));
        EXPECT_EQ (f.strip->getRangeFirst(), 2);
        EXPECT_EQ (f.strip->getRangeLast(), 5);
        EXPECT_EQ (f.strip->getSelectionBubbleText(), "Selected measure(s): 2 - 5");

        // The dragged range is drawn over the boxes.
        const auto during = f.render();
        EXPECT_NE (during.getPixelAt (centreOf (4), 15), f.render().getPixelAt (centreOf (8), 15));

        f.release (centreOf (2), centreOf (5));
        EXPECT_FALSE (f.strip->isDragging());
        EXPECT_EQ (f.strip->getSelectionBubbleText(), "");
        EXPECT_EQ (f.strip->getRangeFirst(), -1);

        const auto& track = f.doc->getCaret()->getTrack();
        ASSERT_NE (track, nullptr);
        const auto& selection = f.doc->getSelection();
        ASSERT_EQ (selection.size(), 4u);

        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (selection[(size_t) i], track->getMeasure (i + 1));

        // Selected measures are filled with the selection colour.
        EXPECT_EQ (f.render().getPixelAt (centreOf (3) - 8, 15), juce::Colour (0xFFFFFF00));
        EXPECT_NE (f.render().getPixelAt (centreOf (8) - 8, 15), juce::Colour (0xFFFFFF00));
    }

    TEST (TablatureBirdEyeView, NoDragStartsWhileAnotherThreadHoldsTheDocument)
    {
        StripFixture f;
        juce::WaitableEvent locked, release;

        std::thread holder ([&] {
            const juce::ScopedLock sl (f.doc->getCommandLock());
            locked.signal();
            release.wait (10000);
        });

        locked.wait (10000);
        f.press (centreOf (2));
        EXPECT_FALSE (f.strip->isDragging());
        release.signal();
        holder.join();

        f.press (centreOf (2));
        EXPECT_TRUE (f.strip->isDragging());
    }

    TEST (TablatureBirdEyeView, EmptyMeasuresAreLeftUnfilled)
    {
        StripFixture f ({ 3 });
        const auto image = f.render();

        EXPECT_EQ (image.getPixelAt (centreOf (3), 15), juce::Colour (0xFFFFFFFF));
        EXPECT_NE (image.getPixelAt (centreOf (2), 15), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (image.getPixelAt (centreOf (2), 15), image.getPixelAt (centreOf (4), 15));
    }

    TEST (TablatureBirdEyeView, TheLoopRangeIsShadedAndMarked)
    {
        StripFixture f;
        const auto before = f.render();
        EXPECT_EQ (before.getPixelAt (21, 15), before.getPixelAt (61, 15));   // measure 1 is the current one

        auto mode = f.doc->getMidiPlayer().getMode();
        mode.loopOn = true;
        mode.loopFrom = 3;
        mode.loopTo = 6;
        f.doc->getMidiPlayer().setPlayerMode (mode);

        const auto image = f.render();
        const auto outside = image.getPixelAt (centreOf (2) - 9, 15);
        const auto inside = image.getPixelAt (centreOf (4) - 9, 15);

        EXPECT_GT (outside.getRed(), outside.getGreen());                   // shaded before the loop
        EXPECT_EQ (inside, before.getPixelAt (centreOf (4) - 9, 15));       // untouched inside it
        EXPECT_GT (image.getPixelAt (centreOf (8) - 9, 15).getRed(),         // and shaded after it
                   image.getPixelAt (centreOf (8) - 9, 15).getGreen());

        EXPECT_EQ (image.getPixelAt (41, 15), juce::Colour (0xFF00FF00));   // start mark at measure 3
        EXPECT_EQ (image.getPixelAt (119, 15), juce::Colour (0xFF0000FF));  // end mark after measure 6
    }

    TEST (TablatureBirdEyeView, MeasuresWithTheirOwnPluginSetGetABand)
    {
        StripFixture plain;
        EXPECT_FALSE (plain.strip->hasSarnsetBand());

        StripFixture f ({}, true);
        ASSERT_TRUE (f.strip->hasSarnsetBand());

        const auto image = f.render();
        EXPECT_NE (image.getPixelAt (centreOf (5), 2), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (image.getPixelAt (centreOf (4), 2), juce::Colour (0xFFFFFFFF));
        EXPECT_EQ (image.getPixelAt (centreOf (6), 2), juce::Colour (0xFFFFFFFF));
    }

    TEST (TablatureBirdEyeView, TheTooltipNamesTheMeasureAndItsMarker)
    {
        StripFixture f;
        auto marker = f.doc->getSongFactory().createMarker();
        marker->setText ("Chorus");
        f.doc->getSong()->getMeasureHeaders()[3]->setMarker (marker);

        f.strip->mouseMove (mouseAt (*f.strip, { centreOf (4), 15 }, {}));
        EXPECT_EQ (f.strip->getTooltip(), "Measure: 4 - Chorus");

        f.strip->mouseMove (mouseAt (*f.strip, { centreOf (2), 15 }, {}));
        EXPECT_EQ (f.strip->getTooltip(), "Measure: 2");
    }

    TEST (TablatureBirdEyeView, TransportEventsMoveTheCurrentMeasure)
    {
        StripFixture f;
        auto& bus = f.doc->getEventManager();

        TransportEvent::State state;
        state.measureNumber = 7;
        bus.sendEvent (std::make_shared<TransportEvent> (3, state));
        EXPECT_EQ (f.strip->getCurrentMeasureIndex(), 6);

        // Playback stopping goes back to the document's current measure.
        bus.sendEvent (std::make_shared<TransportEvent> (5, 0));
        EXPECT_EQ (f.strip->getCurrentMeasureIndex(), 0);
    }
}
