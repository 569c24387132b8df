#pragma once

#include <cstdint>

namespace cmn
{
    class AppTimeSliceThread;

    /** A small piece of recurring work that an AppTimeSliceThread calls in turns with others;
        each turn says when the client wants the next one.
    */
    class AppTimeSliceClient
    {
    public:
        virtual ~AppTimeSliceClient() = default;

        /** Does one short piece of work. Answers the milliseconds until the next turn is wanted
            (0 for as soon as possible), or a negative number to leave the thread. */
        virtual int useTimeSlice() = 0;

    private:
        friend class AppTimeSliceThread;
        std::int64_t nextCallTime = 0;      // on the thread's clock; kept by the thread under its list lock
    };
}
