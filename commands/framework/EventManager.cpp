#include "commands/framework/EventManager.h"

#include "commands/framework/EventBase.h"

#include <algorithm>

namespace pvl
{
    EventManager::EventManager() = default;

    EventManager::~EventManager()
    {
        const juce::ScopedLock sl (lock);
        listeners.clear();

        // Pending messages find the bus gone from here on.
        masterReference.clear();
    }

    //==============================================================================
    void EventManager::addListener (int type, EventListener* listener)
    {
        if (listener == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        auto& list = listeners[type];

        if (std::find (list.begin(), list.end(), listener) == list.end())
            list.push_back (listener);
    }

    void EventManager::removeListener (int type, EventListener* listener)
    {
        const juce::ScopedLock sl (lock);

        if (auto found = listeners.find (type); found != listeners.end())
        {
            auto& list = found->second;
            list.erase (std::remove (list.begin(), list.end(), listener), list.end());
        }
    }

    void EventManager::removeAllListeners()
    {
        const juce::ScopedLock sl (lock);

        for (auto& entry : listeners)
            entry.second.clear();
    }

    bool EventManager::isListening (int type, EventListener* listener) const
    {
        const juce::ScopedLock sl (lock);

        if (auto* list = findListeners (type))
            return std::find (list->begin(), list->end(), listener) != list->end();

        return false;
    }

    const EventManager::ListenerList* EventManager::findListeners (int type) const
    {
        if (auto found = listeners.find (type); found != listeners.end())
            return &found->second;

        return nullptr;
    }

    //==============================================================================
    void EventManager::sendEvent (const std::shared_ptr<EventBase>& event)
    {
        if (event == nullptr)
            return;

        const juce::ScopedLock sl (lock);
        const int type = event->getType();
        const auto* current = findListeners (type);

        if (current == nullptr || current->empty())
            return;

        // Listeners may change the registrations while they run: walk a copy, and call each
        // one only while it is still registered.
        const ListenerList snapshot (*current);

        for (auto* listener : snapshot)
            if (isListening (type, listener))
                listener->onEvent (*event);
    }

    void EventManager::postEvent (const std::shared_ptr<EventBase>& event)
    {
        if (event == nullptr)
            return;

        const juce::ScopedLock sl (lock);

        if (const auto* list = findListeners (event->getType()))
            for (auto* listener : *list)
                (new EventMessage (*this, event, listener))->post();
    }

    //==============================================================================
    EventManager::EventMessage::EventMessage (EventManager& owner, std::shared_ptr<EventBase> e, EventListener* l)
        : bus (&owner), event (std::move (e)), listener (l)
    {
    }

    void EventManager::EventMessage::messageCallback()
    {
        auto* owner = bus.get();

        if (owner == nullptr || event == nullptr)
            return;

        if (owner->isListening (event->getType(), listener))
            listener->onEvent (*event);
    }
}
