#pragma once

#include "commands/framework/EventListener.h"

#include <juce_events/juce_events.h>
#include <map>
#include <memory>
#include <vector>

namespace pvl
{
    class EventBase;

    /** The event bus of the score side: listeners register per event type; a sender either
        delivers an event at once to every listener of its type (sendEvent) or posts one message
        per listener to the message thread (postEvent), delivered later only if the bus still
        exists and the listener is still registered for that type.

        Listeners receive an event in the order in which they registered for its type, so that
        the order is the same from run to run.

        Any thread may register, send or post; the bus's lock is re-entrant and held while the
        listeners of a send run, so a listener may register, unregister, send or post on the same
        bus from inside its call. Posted events are always delivered on the message thread.
    */
    class EventManager
    {
    public:
        EventManager();
        ~EventManager();

        //==============================================================================
        /** Registers the listener for the type; a null listener is ignored and a second
            registration for the same type keeps one entry. */
        void addListener (int type, EventListener* listener);

        /** Unregisters the listener from the type; nothing when it is not registered. */
        void removeListener (int type, EventListener* listener);

        /** Unregisters every listener from every type. */
        void removeAllListeners();

        /** True when the listener is registered for the type. */
        bool isListening (int type, EventListener* listener) const;

        //==============================================================================
        /** Delivers the event now, on the calling thread, to every listener of its type. A
            listener unregistered by an earlier one during the send is not called; one registered
            during the send is not called for this event. */
        void sendEvent (const std::shared_ptr<EventBase>& event);

        /** Posts one message per listener of the event's type to the message thread. */
        void postEvent (const std::shared_ptr<EventBase>& event);

    private:
        //==============================================================================
        /** One posted delivery: checks on the message thread that the bus and the listener's
            registration still hold, then calls the listener. */
        class EventMessage : public juce::MessageManager::MessageBase
        {
        public:
            EventMessage (EventManager& bus, std::shared_ptr<EventBase> event, EventListener* listener);
            void messageCallback() override;

        private:
            juce::WeakReference<EventManager> bus;
            std::shared_ptr<EventBase> event;
            EventListener* const listener;
        };

        using ListenerList = std::vector<EventListener*>;

        /** The type's listeners in registration order; null when the type has none yet. */
        const ListenerList* findListeners (int type) const;

        std::map<int, ListenerList> listeners;
        juce::CriticalSection lock;

        JUCE_DECLARE_WEAK_REFERENCEABLE (EventManager)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EventManager)
    };
}
