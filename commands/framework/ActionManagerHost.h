#pragma once

#include "score/doc/DocCommandsHost.h"

namespace pvl
{
    /** The commands of a song document: its command manager, created and initialised with the
        document, whose bus is the document's bus. install() makes every new document get one. */
    class ActionManagerHost : public DocCommandsHost
    {
    public:
        explicit ActionManagerHost (SongDoc& document);
        ~ActionManagerHost() override;

        /** Installs the factory that gives every new document an ActionManagerHost. */
        static void install();

        ActionManager& getActionManager() override;
        EventManager& getEventManager() override;
        void sendUpdate (int kind, int value, int flags) override;
        void postUpdate (int kind, int value, int flags) override;
        void sendMeasureUpdate (int measureNumber) override;
        void postZoom (int kind, int value) override;
        void postRedraw (int kind) override;
        void postPlayerEvent (int kind) override;
        void postTransportEvent (int kind, int value) override;
        void postTransportState (int kind, const TransportState& state) override;
        void addPlayerListener (EventListener* listener) override;
        void removePlayerListener (EventListener* listener) override;
        void removeAllListeners() override;
        void clearUndoHistory() override;
        juce::String getActionName (int actionId) override;
        juce::String getActionDescription (int actionId) override;
        juce::String getCategoryName (int categoryId) override;

    private:
        class TransportRelay;

        std::shared_ptr<ActionManager> manager;
        std::unique_ptr<TransportRelay> relay;      // the bus's player events and caret updates, to the transport

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionManagerHost)
    };
}
