#include <gtest/gtest.h>

#include "app/ChangeNotifier.h"
#include "support/TestHelpers.h"

#include <array>
#include <thread>

namespace
{
    struct CountingListener : pvl::ChangeNotifier::Listener
    {
        void changeNotified() override
        {
            ++count;
            onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            if (onNotified)
                onNotified();
        }

        int count = 0;
        bool onMessageThread = false;
        std::function<void()> onNotified;
    };
}

// The timer is driven by hand here, so nothing depends on elapsed time.
TEST (ChangeNotifier, ManyChangesBetweenTicksGiveOneNotificationAndSpeedUpPolling)
{
    pvl::ChangeNotifier notifier;
    CountingListener a, b;
    notifier.addListener (&a);
    notifier.addListener (&b);
    EXPECT_EQ (notifier.getTimerInterval(), pvl::ChangeNotifier::idlePeriodMs);

    EXPECT_FALSE (notifier.notifyChanged());
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE (notifier.notifyChanged());

    notifier.timerCallback();
    EXPECT_EQ (a.count, 1);
    EXPECT_EQ (b.count, 1);
    EXPECT_EQ (notifier.getTimerInterval(), pvl::ChangeNotifier::busyPeriodMs);

    notifier.notifyChanged();
    notifier.timerCallback();
    EXPECT_EQ (a.count, 2);
    EXPECT_EQ (notifier.getTimerInterval(), pvl::ChangeNotifier::busyPeriodMs);

    // A tick with nothing pending goes back to idle polling.
    notifier.timerCallback();
    EXPECT_EQ (a.count, 2);
    EXPECT_EQ (notifier.getTimerInterval(), pvl::ChangeNotifier::idlePeriodMs);

    notifier.removeListener (&b);
    notifier.notifyChanged();
    notifier.timerCallback();
    EXPECT_EQ (a.count, 3);
    EXPECT_EQ (b.count, 2);
}

TEST (ChangeNotifier, ListenerRemovedDuringAPassIsNotCalled)
{
    // Listeners are called in address order: the first of the array removes the second.
    std::array<CountingListener, 2> listeners;
    pvl::ChangeNotifier notifier;
    notifier.addListener (&listeners[1]);
    notifier.addListener (&listeners[0]);
    listeners[0].onNotified = [&] { notifier.removeListener (&listeners[1]); };

    notifier.notifyChanged();
    notifier.timerCallback();
    EXPECT_EQ (listeners[0].count, 1);
    EXPECT_EQ (listeners[1].count, 0);
}

TEST (ChangeNotifier, ChangeFromAnotherThreadArrivesOnTheMessageThread)
{
    pvl::ChangeNotifier notifier;
    CountingListener listener;
    notifier.addListener (&listener);

    std::thread worker ([&] { notifier.notifyChanged(); });
    worker.join();

    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return listener.count > 0; }));
    EXPECT_EQ (listener.count, 1);
    EXPECT_TRUE (listener.onMessageThread);
}
