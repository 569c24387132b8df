#pragma once

#include <cstdint>

namespace cmn
{
    /** The base of every object that does background work in slices on a shared time-slice thread.

        The thread calls useTimeSlice in turn with its other clients and keeps the client's next
        call time; the client only says how long it wants to rest.
    */
    class AppTimeSliceClient
    {
    public:
        /** Destructor; a client must leave its thread before it is deleted. */
        virtual ~AppTimeSliceClient() = default;

        /** Does one slice of work and returns the milliseconds after which it wants to be called
            again; a negative result asks to be removed from the thread. */
        virtual int useTimeSlice() = 0;

        /** Wall-clock milliseconds at which the thread should call this client next. */
        std::int64_t getNextCallTime() const noexcept             { return nextCallTime; }

        /** Set by the thread that runs the client. */
        void setNextCallTime (std::int64_t milliseconds) noexcept { nextCallTime = milliseconds; }

    private:
        std::int64_t nextCallTime = 0;
    };
}
