#include "CommandTestSupport.h"

#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"

#include <gtest/gtest.h>
#include <array>
#include <thread>

namespace pvl::test
{
    namespace
    {
        /** A listener that appends its tag to a shared log. */
        struct TaggedListener : public EventListener
        {
            TaggedListener (std::vector<int>* l = nullptr, int t = 0) : log (l), tag (t) {}

            std::vector<int>* log = nullptr;
            int tag = 0;
            std::function<void()> action;

            void onEvent (EventBase&) override
            {
                log->push_back (tag);

                if (action)
                    action();
            }
        };

        std::shared_ptr<EventBase> makeUpdate()     { return std::make_shared<UpdateEvent> (UpdateEvent::measureChanged, 7); }
    }

    // Listeners live in one array, so their addresses ascend with the index; they register in
    // another order, and delivery must follow the registration, sent or posted.
    TEST (EventManager, DeliversInRegistrationOrderSentAndPosted)
    {
        EventManager bus;
        std::vector<int> log;
        std::array<TaggedListener, 3> listeners;

        for (int i = 0; i < 3; ++i)
            listeners[(size_t) i].log = &log, listeners[(size_t) i].tag = i;

        for (int index : { 1, 2, 0 })
            bus.addListener (EventBase::updateType, &listeners[(size_t) index]);

        bus.sendEvent (makeUpdate());
        EXPECT_EQ (log, (std::vector<int> { 1, 2, 0 }));

        log.clear();
        bus.postEvent (makeUpdate());
        EXPECT_TRUE (log.empty());
        drainMessages();
        EXPECT_EQ (log, (std::vector<int> { 1, 2, 0 }));
    }

    TEST (EventManager, RegistrationIsPerTypeAndUnique)
    {
        EventManager bus;
        std::vector<int> log;
        TaggedListener a { &log, 1 };

        bus.addListener (EventBase::updateType, &a);
        bus.addListener (EventBase::updateType, &a);
        bus.addListener (EventBase::updateType, nullptr);
        bus.sendEvent (makeUpdate());
        bus.sendEvent (std::make_shared<EventBase> (EventBase::redrawType));
        bus.sendEvent (nullptr);
        EXPECT_EQ (log, (std::vector<int> { 1 }));

        bus.removeListener (EventBase::redrawType, &a);     // not registered there: nothing
        bus.removeListener (EventBase::updateType, &a);
        bus.sendEvent (makeUpdate());
        EXPECT_EQ (log.size(), 1u);
    }

    TEST (EventManager, ListenersChangedDuringSendAreRespected)
    {
        EventManager bus;
        std::vector<int> log;
        TaggedListener first { &log, 1 }, second { &log, 2 }, third { &log, 3 }, late { &log, 4 };

        // The first removes itself and the third and adds a new one: only the second follows.
        first.action = [&]
        {
            bus.removeListener (EventBase::updateType, &first);
            bus.removeListener (EventBase::updateType, &third);
            bus.addListener (EventBase::updateType, &late);
        };

        for (auto* l : { &first, &second, &third })
            bus.addListener (EventBase::updateType, l);

        bus.sendEvent (makeUpdate());
        EXPECT_EQ (log, (std::vector<int> { 1, 2 }));

        log.clear();
        bus.sendEvent (makeUpdate());
        EXPECT_EQ (log, (std::vector<int> { 2, 4 }));
    }

    TEST (EventManager, PostedDeliveryChecksRegistrationAtDeliveryTime)
    {
        EventManager bus;
        std::vector<int> log;
        TaggedListener removedBefore { &log, 1 }, stays { &log, 2 }, addedAfter { &log, 3 };

        bus.addListener (EventBase::updateType, &removedBefore);
        bus.addListener (EventBase::updateType, &stays);

        auto event = makeUpdate();
        bus.postEvent (event);
        bus.removeListener (EventBase::updateType, &removedBefore);
        bus.addListener (EventBase::updateType, &addedAfter);
        drainMessages();

        EXPECT_EQ (log, (std::vector<int> { 2 }));
        EXPECT_EQ (event.use_count(), 1);   // every message let go of it
    }

    TEST (EventManager, PendingMessagesOfADestroyedBusDoNothing)
    {
        std::vector<int> log;
        TaggedListener a { &log, 1 };
        auto event = makeUpdate();

        {
            EventManager bus;
            bus.addListener (EventBase::updateType, &a);
            bus.postEvent (event);
            bus.postEvent (event);
            EXPECT_EQ (event.use_count(), 3);
        }

        drainMessages();
        EXPECT_TRUE (log.empty());
        EXPECT_EQ (event.use_count(), 1);
    }

    TEST (EventManager, PostingWithoutListenersMakesNoMessages)
    {
        EventManager bus;
        TaggedListener a;
        bus.addListener (EventBase::updateType, &a);
        bus.removeAllListeners();

        auto event = makeUpdate();
        bus.postEvent (event);
        bus.postEvent (std::make_shared<EventBase> (EventBase::zoomType));
        EXPECT_EQ (event.use_count(), 1);
    }

    TEST (EventManager, EventsPostedFromAnotherThreadArriveOnTheMessageThread)
    {
        EventManager bus;
        std::vector<int> log;
        bool onMessageThread = false;
        TaggedListener a { &log, 1 };
        a.action = [&] { onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread(); };
        bus.addListener (EventBase::updateType, &a);

        std::thread poster ([&] { bus.postEvent (makeUpdate()); });
        poster.join();
        drainMessages();

        EXPECT_EQ (log.size(), 1u);
        EXPECT_TRUE (onMessageThread);
    }
}
