#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace pvl
{
    class SongDoc;
    class ActionManager;
    class EventManager;
    class EventListener;

    /** What a song document needs of its commands: its command manager, the event bus that
        manager owns, and the undo history. The document library knows the command library only
        through this interface, so that the commands may depend on the document and not the
        other way round.

        Whoever builds documents (the application at start-up, a test, a tool) installs a factory
        that makes the host of a new document; the document makes its host once, while it is set
        up, and drops it last when it is torn down. A document made while no factory is installed
        is a programming error: asking it for its command manager throws std::logic_error, and
        its events go nowhere.

        The host also tells the document's transport, once it exists, of every MIDI player event
        and of every caret update on the bus.

        The event operations may be called from any thread (deliveries are on the message
        thread); the others on the message thread.
    */
    class DocCommandsHost
    {
    public:
        /** Makes the host of a new document; the document is not fully set up yet. */
        using Factory = std::function<std::unique_ptr<DocCommandsHost> (SongDoc&)>;

        /** The update kinds the document itself announces (type-2 events). */
        enum UpdateKind
        {
            caretChanged         = 2,   // flags: 1 header, 2 measure, 4 beat, 8 note
            measureChanged       = 3,   // the measure number, also given as the value
            playbackMapRebuilt   = 4,
            viewsReset           = 5,   // carries the flags given to the reset
            songInstalled        = 6,
            historyClearedBySave = 7,
            vornTrackRepaint     = 20
        };

        virtual ~DocCommandsHost() = default;

        /** Installs the factory of every document made from now on (an empty one removes it). */
        static void setFactory (Factory factory);

        /** True while a factory is installed. */
        static bool hasFactory();

        /** The host of the document, made by the installed factory; null without one. */
        static std::unique_ptr<DocCommandsHost> create (SongDoc& document);

        //==============================================================================
        virtual ActionManager& getActionManager() = 0;
        virtual EventManager& getEventManager() = 0;

        /** Sends at once, or posts, an update event. */
        virtual void sendUpdate (int kind, int value, int flags) = 0;
        virtual void postUpdate (int kind, int value, int flags) = 0;

        /** Sends at once the update of kind 3 for the measure with the number. */
        virtual void sendMeasureUpdate (int measureNumber)              { sendUpdate (measureChanged, measureNumber, 0); }

        /** Posts a zoom event (type 14): kind 1 asks for the zoom in percent, kind 2 reports it. */
        virtual void postZoom (int kind, int value)                     { juce::ignoreUnused (kind, value); }

        /** Posts a redraw event, or a MIDI player event, of the kind. */
        virtual void postRedraw (int kind) = 0;
        virtual void postPlayerEvent (int kind) = 0;

        /** What a transport event tells of the play position. */
        struct TransportState
        {
            juce::int64 position = 0;
            int measureNumber = 0;
            juce::int64 offset = 0;
            int numerator = 0, denominator = 0, tempo = 0;
        };

        /** Posts a transport event (type 13) of the kind with a value, or with the play state. */
        virtual void postTransportEvent (int kind, int value) = 0;
        virtual void postTransportState (int kind, const TransportState& state) = 0;

        /** The listeners of the MIDI player's events. */
        virtual void addPlayerListener (EventListener* listener) = 0;
        virtual void removePlayerListener (EventListener* listener) = 0;

        /** Forgets every listener of the bus (the document is going away). */
        virtual void removeAllListeners() = 0;

        virtual void clearUndoHistory() = 0;

        /** The texts of a command, and the name of a category; empty when there is none. */
        virtual juce::String getActionName (int actionId) = 0;
        virtual juce::String getActionDescription (int actionId) = 0;
        virtual juce::String getCategoryName (int categoryId) = 0;
    };
}
