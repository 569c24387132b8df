#include "editor/EditorManager.h"

#include "commands/framework/EventManager.h"
#include "commands/framework/RedrawEvent.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    EditorManager::EditorManager (SongDoc& doc) : document (doc)
    {
    }

    EditorManager::~EditorManager() = default;

    void EditorManager::postUpdateEvent (int kind, int value, bool synchronous)
    {
        auto event = std::make_shared<UpdateEvent> (kind, value);

        if (synchronous)
            document.getEventManager().sendEvent (event);
        else
            document.getEventManager().postEvent (event);
    }

    void EditorManager::postRedrawEvent (int kind)
    {
        document.getEventManager().postEvent (std::make_shared<RedrawEvent> (kind));
    }

    void EditorManager::postTransportEvent (int kind, int value)
    {
        document.getEventManager().postEvent (std::make_shared<TransportEvent> (kind, value));
    }

    void EditorManager::postTransportStateEvent (int kind, juce::int64 position, int measureNumber, juce::int64 offset,
                                                 int numerator, int denominator, int tempo)
    {
        TransportEvent::State state;
        state.position = position;
        state.measureNumber = measureNumber;
        state.offset = offset;
        state.numerator = numerator;
        state.denominator = denominator;
        state.tempo = tempo;
        document.getEventManager().postEvent (std::make_shared<TransportEvent> (kind, state));
    }
}
