#include "score/doc/EditorManager.h"

#include "score/doc/DocCommandsHost.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    EditorManager::EditorManager (SongDoc& doc) : document (doc)
    {
    }

    EditorManager::~EditorManager() = default;

    void EditorManager::postUpdateEvent (int kind, bool synchronous, int value)
    {
        auto* commands = document.findCommands();

        if (commands == nullptr)
            return;

        const int flags = (kind == caretChangedKind || kind == viewsChangedKind) ? value : 0;

        if (synchronous)
            commands->sendUpdate (kind, value, flags);
        else
            commands->postUpdate (kind, value, flags);
    }

    void EditorManager::postUpdateEvent (int kind, int value, bool synchronous)
    {
        postUpdateEvent (kind, synchronous, value);
    }

    void EditorManager::postTrackUpdate (int measureNumber)
    {
        if (auto* commands = document.findCommands())
            commands->sendMeasureUpdate (measureNumber);
    }

    void EditorManager::postCaretUpdate (int flags)
    {
        postUpdateEvent (caretChangedKind, true, flags);
    }

    void EditorManager::postRedrawEvent (int kind)
    {
        if (auto* commands = document.findCommands())
            commands->postRedraw (kind);
    }

    void EditorManager::postZoomEvent (int kind, int value)
    {
        if (auto* commands = document.findCommands())
            commands->postZoom (kind, value);
    }

    void EditorManager::postTransportEvent (int kind, int value)
    {
        if (auto* commands = document.findCommands())
            commands->postTransportEvent (kind, value);
    }

    void EditorManager::postTransportStateEvent (int kind, juce::int64 position, int measureNumber, juce::int64 offset,
                                                 int numerator, int denominator, int tempo)
    {
        DocCommandsHost::TransportState state;
        state.position = position;
        state.measureNumber = measureNumber;
        state.offset = offset;
        state.numerator = numerator;
        state.denominator = denominator;
        state.tempo = tempo;

        if (auto* commands = document.findCommands())
            commands->postTransportState (kind, state);
    }
}
