#include "commands/CommandTestSupport.h"
#include "support/GoldenPicture.h"
#include "support/TestHelpers.h"
#include "ui/UiTestSupport.h"

#include "commands/framework/ActionEvent.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/app/PlayTempoAction.h"
#include "editor/TransportEditor.h"
#include "editor/TransportIndicator.h"
#include "score/doc/AudioRecorder.h"
#include "score/doc/Caret.h"
#include "score/doc/DocumentHost.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/Transport.h"
#include "score/model/Song.h"
#include "score/model/Track.h"
#include "ui/AppToolbar.h"

#include <gtest/gtest.h>

namespace pvl::test::transportbar
{
        /** Records what the bar asks of the application. */
        struct RecordingHost : public DocumentHost
        {
            void showBubbleMessage (juce::Component&, const juce::String& text) override   { bubbles.add (text); }
            void invokeCommandAsync (int commandId) override                                  { invoked.push_back (commandId); }

            juce::StringArray bubbles;
            std::vector<int> invoked;
        };

        struct RefuseAll : public ActionManager::Interceptor
        {
            bool isIntercepted (int, const std::shared_ptr<ActionContextBase>&) override   { return true; }
        };

        const picture::GoldenFolders goldens { "tests/editor/golden", "editor_failures" };
        constexpr int measureCount = 8;
        constexpr int barWidth = 1060;

    /** A bar on an eight-measure song whose commands are looked at as they are posted and then
        refused, with the caret in the fourth measure. */
    struct TransportEditorTest : public ::testing::Test, public ManagerFixture
    {
        TransportEditorTest()
        {
            DocumentHost::setInstance (&host);
            doc->setSong (makeSong (*doc->getSongManager(), measureCount, 1));
            placeCaret (4);
            manager->getEventManager().addListener (EventBase::executionType, &posts);
            manager->addInterceptor (refuseAll);
        }

        ~TransportEditorTest() override
        {
            bar.reset();
            manager->removeInterceptor (refuseAll);
            manager->getEventManager().removeListener (EventBase::executionType, &posts);
            DocumentHost::setInstance (nullptr);
            ui::useTheme (false);
        }

        void makeBar()
        {
            bar = std::make_unique<TransportEditor> (*doc);
            bar->setSize (barWidth, 60);
            bar->addIndicator (&indicator);
        }

        void placeCaret (int measureNumber)
        {
            doc->getCaret()->setPosition (1, 960 + (measureNumber - 1) * 3840, 1, 95);
        }

        void sendUpdate (int kind)
        {
            manager->getEventManager().sendEvent (std::make_shared<UpdateEvent> (kind));
        }

        void sendPosition (int measure, juce::int64 tick, juce::int64 offset, int numerator = 4, int denominator = 4, int tempo = 120)
        {
            TransportEvent::State state;
            state.position = tick;
            state.measureNumber = measure;
            state.offset = offset;
            state.numerator = numerator;
            state.denominator = denominator;
            state.tempo = tempo;
            manager->getEventManager().sendEvent (std::make_shared<TransportEvent> (Transport::positionChanged, state));
        }

        void setMode (const MidiPlayerMode& mode)
        {
            doc->getMidiPlayer().setPlayerMode (mode);
            bar->updateTransportState();
        }

        std::vector<int> postedIds() const
        {
            std::vector<int> ids;
            for (auto& c : posts.contexts)
                ids.push_back (c->getActionId());
            return ids;
        }

        RecordingHost host;
        PostedRunContexts posts;
        std::shared_ptr<RefuseAll> refuseAll = std::make_shared<RefuseAll>();
        TransportIndicator indicator;
        std::unique_ptr<TransportEditor> bar;
    };

    //==============================================================================
    TEST_F (TransportEditorTest, EachButtonPostsItsCommand)
    {
        makeBar();

        // An active loop over no selection is switched off by a post; otherwise the loop
        // button opens its dialog and posts nothing.
        MidiPlayerMode looping;
        looping.loopOn = true;
        setMode (looping);

        struct Row { const char* name; juce::Button* button; int id; };
        const Row rows[] {
            { "first", bar->getFirstButton(), 0x33004 },
            { "previous", bar->getPreviousButton(), 0x33002 },
            { "stop", bar->getStopButton(), 0x33001 },
            { "play", bar->getPlayButton(), 0x33000 },
            { "pause", bar->getPauseButton(), 0x33000 },
            { "next", bar->getNextButton(), 0x33003 },
            { "last", bar->getLastButton(), 0x33005 },
            { "loop", bar->getLoopButton(), 0x33008 },
            { "metronome", bar->getMetronomeButton(), 0x3d023 },
            { "count-down", bar->getCountdownButton(), 0x33007 },
            { "record", bar->getRecordButton(), 0x3b200 },
            { "stop recording", bar->getStopRecordingButton(), 0x3b201 } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            posts.contexts.clear();
            row.button->setEnabled (true);
            bar->buttonClicked (row.button);
            drainMessages();
            EXPECT_EQ (postedIds(), std::vector<int> { row.id });
        }
    }

    TEST_F (TransportEditorTest, PickingARatePostsThePlaybackRateWithItsPercent)
    {
        makeBar();
        auto* box = bar->getRateBox();
        ASSERT_EQ (box->getNumItems(), 15);
        EXPECT_EQ (box->getSelectedId(), 100);
        EXPECT_EQ (box->getItemText (7), "80%");

        box->setSelectedId (80, juce::sendNotificationSync);
        drainMessages();

        ASSERT_EQ (posts.contexts.size(), 1u);
        auto* context = dynamic_cast<PlayTempoAction::ActionContext*> (posts.contexts[0].get());
        ASSERT_NE (context, nullptr);
        EXPECT_EQ (context->newRate, 80);
        EXPECT_EQ (context->oldRate, -1);
    }

    TEST_F (TransportEditorTest, RateBoxShowsTheFixedListOrTheRunningTrainerPercent)
    {
        makeBar();
        auto* box = bar->getRateBox();

        MidiPlayerMode mode;
        mode.tempoPercent = 70;
        box->update (mode, false);
        EXPECT_EQ (box->getSelectedId(), 70);

        // The trainer type alone, with the loop off, keeps the list.
        mode.loopType = 2;
        mode.currentPercent = 60;
        box->update (mode, false);
        EXPECT_EQ (box->getNumItems(), 15);
        EXPECT_EQ (box->getDisplayKind(), TransportEditor::PercentageOfTempoCombo::fixedList);

        mode.loopOn = true;
        box->update (mode, false);
        ASSERT_EQ (box->getNumItems(), 1);
        EXPECT_EQ (box->getText(), "60%");
        EXPECT_EQ (box->getSelectedId(), 1);
        EXPECT_TRUE (host.bubbles.isEmpty());

        // While playing, each new running percent pops a bubble; the same one does not.
        mode.currentPercent = 70;
        box->update (mode, true);
        box->update (mode, true);
        mode.currentPercent = 80;
        box->update (mode, true);
        EXPECT_EQ (host.bubbles, juce::StringArray ({ "70%", "80%" }));
        EXPECT_TRUE (posts.contexts.empty());

        // The trainer loop switches the box off; turning the loop off brings the list back.
        setMode (mode);
        EXPECT_FALSE (box->isEnabled());
        EXPECT_TRUE (bar->isItemShown (bar->getTrainerLoopButton()));
        EXPECT_FALSE (bar->isItemShown (bar->getLoopButton()));
        EXPECT_TRUE (bar->getTrainerLoopButton()->getToggleState());

        mode.loopOn = false;
        setMode (mode);
        EXPECT_TRUE (box->isEnabled());
        EXPECT_EQ (box->getNumItems(), 15);
        EXPECT_EQ (box->getSelectedId(), 70);
    }

    TEST_F (TransportEditorTest, PositionShowsMeasureBeatAndHundredths)
    {
        makeBar();

        struct Row { int measure; juce::int64 offset; int numerator, denominator; const char* text; };
        const Row rows[] {
            { 12, 1440, 4, 4, "12.2.50" },      // half-way through the second quarter
            { 3, 959, 4, 4, "3.1.99" },         // 99.9 would round to 100: capped
            { 4, 720, 6, 8, "4.2.50" },         // eighth-note beats of 480 ticks
            { 5, 0, 6, 8, "5.1.00" },
            { 6, 2000, 3, 2, "6.2.04" },        // half-note beats of 1920 ticks
            { 7, 500, 4, 0, "7.0.00" } };       // no denominator: no beat

        for (const auto& row : rows)
        {
            sendPosition (row.measure, 960 + row.offset, row.offset, row.numerator, row.denominator);
            EXPECT_EQ (indicator.getText(), row.text);
            EXPECT_EQ (indicator.getNumerator(), row.numerator);
            EXPECT_EQ (indicator.getDenominator(), row.denominator);
        }
    }

    TEST_F (TransportEditorTest, NearbyPositionsInOneMeasureUpdateOnce)
    {
        makeBar();
        sendPosition (2, 4800, 0);
        EXPECT_EQ (indicator.getText(), "2.1.00");

        sendPosition (2, 4830, 30);             // 30 ticks on: not shown
        sendPosition (2, 4859, 59);
        EXPECT_EQ (indicator.getText(), "2.1.00");

        sendPosition (3, 4889, 29);             // the next measure always shows
        EXPECT_EQ (indicator.getText(), "3.1.03");

        sendPosition (3, 4949, 89);             // 60 ticks from the last shown
        EXPECT_EQ (indicator.getText(), "3.1.09");
    }

    TEST_F (TransportEditorTest, MeasureButtonsFollowTheEndsOfTheSong)
    {
        makeBar();

        struct Row { int measures, caret; bool backward, forward; };
        const Row rows[] { { 8, 1, false, true }, { 8, 4, true, true }, { 8, 8, true, false }, { 1, 1, false, false } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String (row.measures) + " measures, caret in " + juce::String (row.caret));
            if ((int) doc->getSong()->getMeasureHeaders().size() != row.measures)
                doc->setSong (makeSong (*doc->getSongManager(), row.measures, 1));

            placeCaret (row.caret);
            sendUpdate (UpdateEvent::viewsReset);

            EXPECT_EQ (bar->getFirstButton()->isEnabled(), row.backward);
            EXPECT_EQ (bar->getPreviousButton()->isEnabled(), row.backward);
            EXPECT_EQ (bar->getNextButton()->isEnabled(), row.forward);
            EXPECT_EQ (bar->getLastButton()->isEnabled(), row.forward);
        }
    }

    TEST_F (TransportEditorTest, PlayingShowsPauseAndLocksLoopAndCountdown)
    {
        makeBar();
        EXPECT_TRUE (bar->isItemShown (bar->getPlayButton()));
        EXPECT_FALSE (bar->isItemShown (bar->getPauseButton()));
        EXPECT_TRUE (bar->getLoopButton()->isEnabled());

        doc->playing = true;
        manager->getEventManager().sendEvent (std::make_shared<TransportEvent> (Transport::playbackStarted, 0));
        EXPECT_FALSE (bar->isItemShown (bar->getPlayButton()));
        EXPECT_TRUE (bar->isItemShown (bar->getPauseButton()));
        EXPECT_FALSE (bar->getLoopButton()->isEnabled());
        EXPECT_FALSE (bar->getCountdownButton()->isEnabled());

        doc->playing = false;
        manager->getEventManager().sendEvent (std::make_shared<TransportEvent> (Transport::playbackStopped, 0));
        EXPECT_TRUE (bar->isItemShown (bar->getPlayButton()));
        EXPECT_TRUE (bar->getCountdownButton()->isEnabled());
    }

    TEST_F (TransportEditorTest, MetronomeAndCountdownSwitchesMirrorTheirState)
    {
        makeBar();
        auto& metronome = *doc->getSong()->getMetronomeTrack();

        metronome.setMuted (false);
        bar->updateTransportState();
        EXPECT_TRUE (bar->getMetronomeButton()->getToggleState());

        metronome.setMuted (true);
        bar->updateTransportState();
        EXPECT_FALSE (bar->getMetronomeButton()->getToggleState());

        doc->getTransport().setCountdown (true, false);
        bar->updateTransportState();
        EXPECT_TRUE (bar->getCountdownButton()->getToggleState());
        doc->getTransport().setCountdown (false, false);
        bar->updateTransportState();
        EXPECT_FALSE (bar->getCountdownButton()->getToggleState());
    }

    TEST_F (TransportEditorTest, RecordingControlsFollowTheRecorder)
    {
        makeBar();
        auto& recorder = doc->getRecorder();
        auto shown = [this] (juce::Component* c) { return bar->isItemShown (c); };

        EXPECT_TRUE (shown (bar->getRecordButton()));
        EXPECT_FALSE (shown (bar->getStopRecordingButton()));
        EXPECT_FALSE (shown (bar->getRecordingTimeIndicator()));
        EXPECT_TRUE (shown (bar->getRecordingOptionsButton()));
        EXPECT_FALSE (shown (bar->getRecordingHistoryButton()));      // no recordings yet

        recorder.start();
        EXPECT_FALSE (shown (bar->getRecordButton()));
        EXPECT_TRUE (shown (bar->getStopRecordingButton()));
        EXPECT_TRUE (shown (bar->getRecordingTimeIndicator()));
        EXPECT_FALSE (shown (bar->getRecordingOptionsButton()));

        recorder.setElapsedSeconds (3725);
        EXPECT_EQ (bar->getRecordingTimeIndicator()->getText(), "01:02:05");

        recorder.stop (true);
        EXPECT_TRUE (shown (bar->getRecordingHistoryButton()));

        // While recording the history stays hidden, recordings or not.
        recorder.start();
        EXPECT_FALSE (shown (bar->getRecordingHistoryButton()));
        recorder.stop (false);
    }

    TEST_F (TransportEditorTest, RateChangesReachEveryIndicatorAndRemovedOnesAreLeftAlone)
    {
        makeBar();
        TransportIndicator other;
        bar->addIndicator (&other);
        bar->addIndicator (&other);
        EXPECT_EQ (bar->getIndicators().size(), 2u);

        MidiPlayerMode mode;
        mode.tempoPercent = 80;
        doc->getTransport().setPlayerMode (mode, false, false);
        manager->getEventManager().sendEvent (std::make_shared<TransportEvent> (Transport::playerModeChanged, 0));
        sendPosition (1, 960, 0);
        EXPECT_EQ (indicator.getTempoText(), "120 - 80%");
        EXPECT_EQ (other.getRate(), 80);

        bar->removeIndicator (&other);
        mode.tempoPercent = 100;
        doc->getTransport().setPlayerMode (mode, false, false);
        manager->getEventManager().sendEvent (std::make_shared<TransportEvent> (Transport::playerModeChanged, 0));
        EXPECT_EQ (indicator.getTempoText(), "120");
        EXPECT_EQ (other.getRate(), 80);
    }

    TEST_F (TransportEditorTest, IndicatorClickAsksForGoToMeasureOnlyWhileItExists)
    {
        indicator.triggerClick();
        drainMessages();                        // the click, which posts its step
        drainMessages();
        EXPECT_EQ (host.invoked, std::vector<int> { 0x3100a });

        struct ClickedNow : public TransportIndicator
        {
            using TransportIndicator::clicked;
        };

        host.invoked.clear();
        auto shortLived = std::make_unique<ClickedNow>();
        shortLived->clicked();
        shortLived.reset();                     // gone before its step runs
        drainMessages();
        EXPECT_TRUE (host.invoked.empty());
    }

    //==============================================================================
    TEST_F (TransportEditorTest, PicturesIdlePlayingAndSpeedTrainer)
    {
        for (bool dark : { false, true })
        {
            SCOPED_TRACE (ui::themeName (dark));
            ui::useTheme (dark);
            makeBar();
            bar->setSize (barWidth, cmn::AppToolbar::getItemHeight() + 6);
            const auto background = ui::theme (dark).toolbarColour;
            const juce::String theme (ui::themeName (dark));

            doc->playing = false;
            setMode (MidiPlayerMode());
            EXPECT_TRUE (picture::matchesGolden (ui::renderComponent (*bar, background), "transport_idle_" + theme, goldens));

            doc->playing = true;
            doc->getTransport().setCountdown (true, false);
            bar->updateTransportState();
            EXPECT_TRUE (picture::matchesGolden (ui::renderComponent (*bar, background), "transport_playing_" + theme, goldens));
            doc->getTransport().setCountdown (false, false);

            MidiPlayerMode trainer;
            trainer.loopType = 2;
            trainer.loopOn = true;
            trainer.currentPercent = 60;
            setMode (trainer);
            EXPECT_TRUE (picture::matchesGolden (ui::renderComponent (*bar, background), "transport_trainer_" + theme, goldens));
            doc->playing = false;
        }
    }

    TEST_F (TransportEditorTest, PictureOfTheIndicator)
    {
        TransportIndicator shown;
        shown.setSize (220, 44);
        shown.setPositionText (12, 2, 50);
        shown.setTimeSignature (4, 4, 120);
        shown.setRate (80);
        EXPECT_TRUE (picture::matchesGolden (ui::renderComponent (shown, juce::Colours::white), "transport_indicator", goldens));
    }
}

#include "editor/CaretNavigateButton.h"

namespace pvl::test::transportbar
{
    TEST_F (TransportEditorTest, CaretNavigateButtonsRunTheirCommandAndTakeItsState)
    {
        struct Row { int direction; bool caretMode; int id; int image; };
        const Row rows[] {
            { CaretNavigateButton::back, true, 0x34002, 1674 },
            { CaretNavigateButton::forward, true, 0x34003, 1675 },
            { CaretNavigateButton::back, false, 0x33002, 1674 },
            { CaretNavigateButton::forward, false, 0x33003, 1675 } };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (juce::String::toHexString (row.id).toStdString());
            CaretNavigateButton button (*doc, row.direction, row.caretMode);
            EXPECT_EQ (button.getSvgResource(), row.image);
            EXPECT_EQ (button.getTooltip(), manager->getActionDescription (row.id));

            posts.contexts.clear();
            button.buttonClicked (&button);
            drainMessages();
            EXPECT_EQ (postedIds(), std::vector<int> { row.id });

            // No view has the availability bit of mask 0: the command is off, and so is the button.
            manager->setMask (0);
            button.refresh (true);
            EXPECT_FALSE (button.isEnabled());
            manager->setMask (editorMask);
            button.refresh (true);
            EXPECT_TRUE (button.isEnabled());
        }
    }
}
