#include "commands/framework/ActionManagerHost.h"

#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/MidiPlayerEvent.h"
#include "commands/framework/RedrawEvent.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/framework/ZoomEvent.h"
#include "score/doc/SongDoc.h"
#include "score/doc/Transport.h"

namespace pvl
{
    namespace
    {
        constexpr bool sameKind (DocCommandsHost::UpdateKind a, UpdateEvent::Kind b)  { return (int) a == (int) b; }
    }

    static_assert (sameKind (DocCommandsHost::caretChanged, UpdateEvent::caretChanged)
                   && sameKind (DocCommandsHost::measureChanged, UpdateEvent::measureChanged)
                   && sameKind (DocCommandsHost::playbackMapRebuilt, UpdateEvent::playbackMapRebuilt)
                   && sameKind (DocCommandsHost::viewsReset, UpdateEvent::viewsReset)
                   && sameKind (DocCommandsHost::songInstalled, UpdateEvent::songInstalled)
                   && sameKind (DocCommandsHost::historyClearedBySave, UpdateEvent::historyClearedBySave)
                   && sameKind (DocCommandsHost::vornTrackRepaint, UpdateEvent::vornTrackRepaint),
                   "the document's update kinds are the bus's");

    /** Tells the document's transport, once it exists, of the player's events and the caret's
        moves on the bus. */
    class ActionManagerHost::TransportRelay : public EventListener
    {
    public:
        TransportRelay (SongDoc& doc, EventManager& eventBus) : document (doc), bus (eventBus)
        {
            bus.addListener (EventBase::updateType, this);
            bus.addListener (EventBase::midiPlayerType, this);
        }

        ~TransportRelay() override
        {
            bus.removeListener (EventBase::updateType, this);
            bus.removeListener (EventBase::midiPlayerType, this);
        }

        void onEvent (EventBase& event) override
        {
            auto* transport = document.findTransport();

            if (transport == nullptr)
                return;

            if (auto* playerEvent = dynamic_cast<MidiPlayerEvent*> (&event))
                transport->handlePlayerEvent (playerEvent->getKind());
            else if (auto* update = dynamic_cast<UpdateEvent*> (&event); update != nullptr && update->getKind() == UpdateEvent::caretChanged)
                transport->notifyCaretPosition();
        }

    private:
        SongDoc& document;
        EventManager& bus;
    };

    ActionManagerHost::ActionManagerHost (SongDoc& document)
        : manager (std::make_shared<ActionManager> (&document))
    {
        manager->initialise();
        relay = std::make_unique<TransportRelay> (document, manager->getEventManager());
    }

    ActionManagerHost::~ActionManagerHost()
    {
        relay.reset();
    }

    void ActionManagerHost::install()
    {
        setFactory ([] (SongDoc& document) -> std::unique_ptr<DocCommandsHost> { return std::make_unique<ActionManagerHost> (document); });
    }

    ActionManager& ActionManagerHost::getActionManager()        { return *manager; }
    EventManager& ActionManagerHost::getEventManager()          { return manager->getEventManager(); }

    void ActionManagerHost::sendUpdate (int kind, int value, int flags)
    {
        manager->getEventManager().sendEvent (std::make_shared<UpdateEvent> (kind, value, flags));
    }

    void ActionManagerHost::postUpdate (int kind, int value, int flags)
    {
        manager->getEventManager().postEvent (std::make_shared<UpdateEvent> (kind, value, flags));
    }

    void ActionManagerHost::sendMeasureUpdate (int measureNumber)
    {
        manager->getEventManager().sendEvent (std::make_shared<UpdateEvent> (UpdateEvent::measureChanged, measureNumber, 0, measureNumber));
    }

    void ActionManagerHost::postZoom (int kind, int value)
    {
        manager->getEventManager().postEvent (std::make_shared<ZoomEvent> (kind, value));
    }

    void ActionManagerHost::postRedraw (int kind)
    {
        manager->getEventManager().postEvent (std::make_shared<RedrawEvent> (kind));
    }

    void ActionManagerHost::postPlayerEvent (int kind)
    {
        manager->getEventManager().postEvent (std::make_shared<MidiPlayerEvent> (kind));
    }

    void ActionManagerHost::postTransportEvent (int kind, int value)
    {
        manager->getEventManager().postEvent (std::make_shared<TransportEvent> (kind, value));
    }

    void ActionManagerHost::postTransportState (int kind, const TransportState& state)
    {
        TransportEvent::State s;
        s.position = state.position;
        s.measureNumber = state.measureNumber;
        s.offset = state.offset;
        s.numerator = state.numerator;
        s.denominator = state.denominator;
        s.tempo = state.tempo;
        manager->getEventManager().postEvent (std::make_shared<TransportEvent> (kind, s));
    }

    void ActionManagerHost::addPlayerListener (EventListener* listener)
    {
        manager->getEventManager().addListener (EventBase::midiPlayerType, listener);
    }

    void ActionManagerHost::removePlayerListener (EventListener* listener)
    {
        manager->getEventManager().removeListener (EventBase::midiPlayerType, listener);
    }

    void ActionManagerHost::removeAllListeners()
    {
        manager->getEventManager().removeAllListeners();
    }

    void ActionManagerHost::clearUndoHistory()
    {
        manager->clearUndoHistory();
    }

    juce::String ActionManagerHost::getActionName (int actionId)
    {
        return manager->getActionName (actionId);
    }

    juce::String ActionManagerHost::getActionDescription (int actionId)
    {
        return manager->getActionDescription (actionId);
    }

    juce::String ActionManagerHost::getCategoryName (int categoryId)
    {
        const auto category = manager->findCategory (categoryId);
        return category != nullptr ? category->getName() : juce::String();
    }
}
