#include "app/AppTimeSliceThread.h"

#include "platform/Clock.h"

namespace cmn
{
    namespace
    {
        constexpr int pauseAfterRoundMs = 1;

        // A monotonic clock, so that a change of the wall-clock time neither starves nor floods the clients.
        std::int64_t now()    { return plat::Clock::get().getMilliseconds(); }
    }

    AppTimeSliceThread::AppTimeSliceThread (const juce::String& threadName)
        : juce::Thread (threadName)
    {
    }

    AppTimeSliceThread::~AppTimeSliceThread()
    {
        // Every pass checks the exit flag and a turn cannot be interrupted safely, so this waits
        // for the running turn however long it takes: a join, never a kill.
        stopThread (-1);

        const juce::ScopedLock sl (listLock);
        clients.clear();
    }

    void AppTimeSliceThread::addTimeSliceClient (AppTimeSliceClient* client)
    {
        if (client == nullptr)
            return;

        {
            const juce::ScopedLock sl (listLock);
            client->nextCallTime = now();
            clients.addIfNotAlreadyThere (client);
        }

        notify();
    }

    void AppTimeSliceThread::removeTimeSliceClient (AppTimeSliceClient* client)
    {
        const juce::ScopedLock sl (listLock);

        // Out of the list first: the thread may take the callback lock again before this caller
        // gets it, and must not give the client another turn meanwhile.
        clients.removeFirstMatchingValue (client);

        if (client == clientBeingCalled)
        {
            // Wait for the running turn without holding the list lock, which the thread needs to finish it.
            const juce::ScopedUnlock ul (listLock);
            const juce::ScopedLock callbackGuard (callbackLock);
        }
    }

    void AppTimeSliceThread::moveToFrontOfQueue (AppTimeSliceClient* client)
    {
        {
            const juce::ScopedLock sl (listLock);

            if (! clients.contains (client))
                return;

            client->nextCallTime = now();
        }

        notify();
    }

    int AppTimeSliceThread::getNumClients() const
    {
        const juce::ScopedLock sl (listLock);
        return clients.size();
    }

    AppTimeSliceClient* AppTimeSliceThread::getNextClient (int index) const
    {
        // The earliest due client, looking from the one after the last turn around the list;
        // on equal times the one met first wins.
        const int num = clients.size();
        AppTimeSliceClient* next = nullptr;

        for (int i = num; --i >= 0;)
        {
            auto* c = clients.getUnchecked ((i + index) % num);

            if (next == nullptr || c->nextCallTime < next->nextCallTime)
                next = c;
        }

        return next;
    }

    void AppTimeSliceThread::run()
    {
        int index = 0;

        while (! threadShouldExit())
        {
            int timeToWait = maxWaitMs;

            {
                const juce::ScopedLock runGuard (runLock);

                bool haveClient = false;
                std::int64_t nextClientTime = 0;

                {
                    const juce::ScopedLock sl (listLock);
                    const int num = clients.size();
                    index = num > 0 ? (index + 1) % num : 0;

                    if (auto* first = getNextClient (index))
                    {
                        haveClient = true;
                        nextClientTime = first->nextCallTime;
                    }
                }

                if (haveClient)
                {
                    const auto callTime = now();

                    if (nextClientTime > callTime)
                    {
                        timeToWait = (int) juce::jmin<std::int64_t> (maxWaitMs, nextClientTime - callTime);
                    }
                    else
                    {
                        timeToWait = index == 0 ? pauseAfterRoundMs : 0;

                        const juce::ScopedLock callbackGuard (callbackLock);

                        {
                            const juce::ScopedLock sl (listLock);
                            clientBeingCalled = getNextClient (index);
                        }

                        if (clientBeingCalled != nullptr)
                        {
                            const int msUntilNextCall = clientBeingCalled->useTimeSlice();

                            const juce::ScopedLock sl (listLock);

                            // A client may have removed (or deleted) itself during its turn.
                            if (clients.contains (clientBeingCalled))
                            {
                                if (msUntilNextCall < 0)
                                    clients.removeFirstMatchingValue (clientBeingCalled);
                                else
                                    clientBeingCalled->nextCallTime = callTime + msUntilNextCall;
                            }

                            clientBeingCalled = nullptr;
                        }
                    }
                }
            }

            if (timeToWait > 0)
                wait (timeToWait);
        }
    }
}
