#include <gtest/gtest.h>

#include "app/AppLog.h"
#include "AppLogEvents.h"
#include "TestAppBase.h"
#include "XErrors.h"
#include "support/TestHelpers.h"

#include <thread>

namespace
{
    using cmn::AppBase;
    using cmn::AppLog;

    juce::AlertWindow* findAlertWindow()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();

        for (int i = 0; i < modal.getNumModalComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal.getModalComponent (i)))
                return alert;

        return nullptr;
    }

    juce::TextButton* findButton (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                if (button->getButtonText() == text)
                    return button;

        return nullptr;
    }

    juce::StringArray buttonTexts (juce::Component& parent)
    {
        juce::StringArray texts;

        for (auto* child : parent.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                texts.add (button->getButtonText());

        return texts;
    }

    /** Records what a question box tells it, and whether it was deleted. */
    struct AnswerCallback final : juce::ModalComponentManager::Callback
    {
        AnswerCallback (int& r, bool& d) : result (r), deleted (d) {}
        ~AnswerCallback() override                          { deleted = true; }
        void modalStateFinished (int value) override        { result = value; }

        int& result;
        bool& deleted;
    };

    class MessageBoxes : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            pvl::test::ignoreXErrors();
            logFile = pvl::test::makeTempFolder ("boxes").getChildFile ("_app.log");
            ASSERT_TRUE (AppLog::open (logFile, "4.8.7"));
        }

        void TearDown() override
        {
            while (auto* alert = findAlertWindow())
                alert->exitModalState (0);

            pvl::test::runMessageLoopFor (20);
            AppLog::close();
        }

        // Closes the log so that everything queued is on disk, and answers its events.
        juce::Array<pvl::test::LoggedEvent> closeLog()
        {
            AppLog::close();
            return pvl::test::readLoggedEvents (logFile);
        }

        juce::File logFile;
        pvl::test::TestAppBase app;
    };

    //==============================================================================
    TEST_F (MessageBoxes, ABoxAskedForOnAWorkerThreadAppearsOnTheMessageThreadAndIsLogged)
    {
        struct Case
        {
            void (*show) (AppBase*, const juce::String&);
            const char* title;
            const char* event;
        };

        const Case cases[] = {
            { &AppBase::showInfoAsync,    "Test Product", "app_info_msg" },
            { &AppBase::showWarningAsync, "Warning",      "app_warn_msg" },
            { &AppBase::showErrorAsync,   "Error",        "app_err_msg" },
        };

        for (const auto& c : cases)
        {
            const juce::String text = juce::String ("Told by ") + c.event;
            std::thread worker ([&] { c.show (&app, text); });
            worker.join();

            // Nothing is shown until the message thread runs the posted call.
            EXPECT_EQ (findAlertWindow(), nullptr);
            ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findAlertWindow() != nullptr; })) << c.event;

            auto* alert = findAlertWindow();
            EXPECT_EQ (alert->getName(), c.title);
            EXPECT_TRUE (alert->isShowing());
            EXPECT_EQ (buttonTexts (*alert), juce::StringArray ("OK"));

            // Closed as the user would: the box goes away by itself.
            findButton (*alert, "OK")->triggerClick();
            ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findAlertWindow() == nullptr; }));
        }

        const auto events = closeLog();
        ASSERT_EQ (events.size(), 3);

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (events[i].name, cases[i].event);
            EXPECT_EQ (events[i].parameters["text"], juce::String ("Told by ") + cases[i].event);
        }
    }

    TEST_F (MessageBoxes, AQuestionTellsItsCallbackWhichButtonClosedIt)
    {
        for (const auto& [buttonText, expected] : { std::pair<const char*, int> { "Save", 1 }, { "Cancel", 0 } })
        {
            int result = -1;
            bool deleted = false;
            AppBase::showQuestionAsync (&app, "Save the song?", new AnswerCallback (result, deleted), "Save");

            ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findAlertWindow() != nullptr; }));
            auto* alert = findAlertWindow();
            EXPECT_EQ (alert->getName(), "Test Product");
            EXPECT_EQ (buttonTexts (*alert), juce::StringArray ("Save", "Cancel"));

            findButton (*alert, buttonText)->triggerClick();
            ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return deleted; })) << buttonText;
            EXPECT_EQ (result, expected) << buttonText;
        }

        const auto events = closeLog();
        ASSERT_EQ (events.size(), 2);
        EXPECT_EQ (events[0].name, "app_ask_msg");
        EXPECT_EQ (events[0].parameters["text"], "Save the song?");
    }

    TEST_F (MessageBoxes, AQuestionDismissedFromOutsideCountsAsCancel)
    {
        int result = -1;
        bool deleted = false;
        app.askUserForAudioDeviceSelect ([&result] { result = 100; });
        AppBase::showQuestionAsync (&app, "Another?", new AnswerCallback (result, deleted), "OK");

        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findAlertWindow() != nullptr; }));

        // Both boxes go as at shut-down; neither answers OK.
        while (auto* alert = findAlertWindow())
            alert->exitModalState (0);

        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return deleted; }));
        EXPECT_EQ (result, 0);
    }

    TEST_F (MessageBoxes, AnEmptyTextShowsAndLogsNothing)
    {
        int result = -1;
        bool deleted = false;

        AppBase::showErrorAsync (&app, {});
        AppBase::showInfoAsync (&app, {});
        AppBase::showQuestionAsync (&app, {}, new AnswerCallback (result, deleted), "OK");
        pvl::test::runMessageLoopFor (50);

        EXPECT_EQ (findAlertWindow(), nullptr);
        EXPECT_TRUE (deleted);
        EXPECT_EQ (result, -1);
        EXPECT_TRUE (closeLog().isEmpty());
    }

    TEST_F (MessageBoxes, WithTheLogClosedTheBoxStillAppears)
    {
        AppLog::close();
        AppBase::showWarningAsync (&app, "Careful");
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([] { return findAlertWindow() != nullptr; }));
        EXPECT_TRUE (pvl::test::readLoggedEvents (logFile).isEmpty());
    }

    //==============================================================================
    TEST_F (MessageBoxes, TheBusyWindowIsModalWithoutButtonsUntilItIsDeleted)
    {
        auto busy = app.showBusyWindow ("Quendra Sarn", "Initialize...");
        ASSERT_NE (busy, nullptr);
        EXPECT_TRUE (busy->isCurrentlyModal());
        EXPECT_EQ (busy->getNumButtons(), 0);
        EXPECT_EQ (busy->getName(), "Quendra Sarn");

        busy.reset();
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }

    TEST_F (MessageBoxes, TheSplashIsReplacedEachTimeAndAnEmptyTextRemovesIt)
    {
        app.showMessageSplash ("Saved", 1.0f);
        auto* first = app.getMessageSplash();
        ASSERT_NE (first, nullptr);
        EXPECT_TRUE (first->isVisible());
        EXPECT_GE (app.shown.load(), 1);
        const auto standardHeight = first->getHeight();

        app.showMessageSplash ("Saved", 0.05f);
        EXPECT_EQ (app.getMessageSplash()->getHeight(), standardHeight);

        app.showMessageSplash ("Saved", 2.0f);
        EXPECT_GT (app.getMessageSplash()->getHeight(), standardHeight);

        app.showMessageSplash ({}, 1.0f);
        EXPECT_EQ (app.getMessageSplash(), nullptr);
    }

    TEST_F (MessageBoxes, ABubbleNeedsTheMainClientWindowAndReplacesTheLastOne)
    {
        app.showMessageBubble ("Nothing to point at", nullptr);
        EXPECT_EQ (app.getMessageBubble(), nullptr);

        juce::Component client;
        client.setBounds (200, 200, 300, 200);
        client.addToDesktop (0);
        client.setVisible (true);
        app.setMainClientWindow (&client);

        app.showMessageBubble ("Copied", nullptr);
        juce::Component::SafePointer<juce::Component> first (app.getMessageBubble());
        ASSERT_NE (first, nullptr);
        EXPECT_TRUE (first->isVisible());

        app.showMessageBubble ("Pasted", &client);
        EXPECT_EQ (first, nullptr);
        EXPECT_NE (app.getMessageBubble(), nullptr);

        app.setMainClientWindow (nullptr);
    }
}
