#pragma once

#include "app/AppTimeSliceClient.h"

#include <juce_core/juce_core.h>

namespace cmn
{
    /** A thread that gives many small clients their turns one after another, each client telling
        when it wants its next turn. The owner names the thread and starts it with startThread().

        Owners take the run lock around work that must not overlap any client's turn.
    */
    class AppTimeSliceThread : public juce::Thread
    {
    public:
        /** Creates the thread (not yet started) with the given name. */
        explicit AppTimeSliceThread (const juce::String& threadName);

        /** Asks the thread to stop and waits for the running turn to end. */
        ~AppTimeSliceThread() override;

        //==============================================================================
        /** Adds a client, or makes it due now if it is already there. A null client is ignored. */
        void addTimeSliceClient (AppTimeSliceClient* client);

        /** Removes a client; when it is being called, returns only after that call has ended. */
        void removeTimeSliceClient (AppTimeSliceClient* client);

        /** Makes a client that is in the list due now. */
        void moveToFrontOfQueue (AppTimeSliceClient* client);

        /** The number of clients in the list. */
        int getNumClients() const;

        /** Held by the thread for each pass; while the owner holds it, no turn starts. */
        juce::CriticalSection& getRunLock() noexcept    { return runLock; }

        //==============================================================================
        /** The wait when there are no clients, and the longest wait for a client that is not due. */
        static constexpr int maxWaitMs = 500;

        /** @internal */
        void run() override;

    private:
        AppTimeSliceClient* getNextClient (int index) const;

        // Lock order: run lock, then callback lock, then list lock.
        juce::CriticalSection runLock;
        juce::CriticalSection callbackLock;
        juce::CriticalSection listLock;
        juce::Array<AppTimeSliceClient*> clients;
        AppTimeSliceClient* clientBeingCalled = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppTimeSliceThread)
    };
}
