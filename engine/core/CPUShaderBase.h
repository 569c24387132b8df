#pragma once

#include "engine/core/Vector.h"

#include <atomic>
#include <cstdint>

namespace kvn
{
    /** A job for the CPU worker pools: an object that runs item i of n.

        Each run keeps one flag per item (1 pending or running, 0 done), set by CPUExt when the
        run starts and cleared by whichever thread finishes the item; isRunning() polls them.
        The job and its arguments must stay valid until every flag is 0.
    */
    class CPUShaderBase
    {
    public:
        virtual ~CPUShaderBase() = default;

        /** Number of extra arguments the job passes to its function. */
        virtual int getNumArgs() const = 0;

        /** Sets extra argument K from size bytes at value; jobs with fewer arguments ignore it. */
        virtual void setArgument0 (const void* value, int size)  { (void) value; (void) size; }
        virtual void setArgument1 (const void* value, int size)  { (void) value; (void) size; }
        virtual void setArgument2 (const void* value, int size)  { (void) value; (void) size; }
        virtual void setArgument3 (const void* value, int size)  { (void) value; (void) size; }
        virtual void setArgument4 (const void* value, int size)  { (void) value; (void) size; }
        virtual void setArgument5 (const void* value, int size)  { (void) value; (void) size; }
        virtual void setArgument6 (const void* value, int size)  { (void) value; (void) size; }
        virtual void setArgument7 (const void* value, int size)  { (void) value; (void) size; }

        /** Runs item index of count. */
        virtual void run (int index, int count) = 0;

        /** Sets extra argument k (0 to 7) from an 8-byte value such as a pointer. */
        template <typename V>
        void setArgument (int k, const V& value)
        {
            static_assert (sizeof (V) == 8, "setArgument takes 8-byte values; use setArgumentK for others");

            switch (k)
            {
                case 0: setArgument0 (&value, 8); break;
                case 1: setArgument1 (&value, 8); break;
                case 2: setArgument2 (&value, 8); break;
                case 3: setArgument3 (&value, 8); break;
                case 4: setArgument4 (&value, 8); break;
                case 5: setArgument5 (&value, 8); break;
                case 6: setArgument6 (&value, 8); break;
                case 7: setArgument7 (&value, 8); break;
                default: break;
            }
        }

        /** 1 while any item of the last run is not finished. */
        int isRunning() const noexcept
        {
            for (int i = 0; i < flags.size(); ++i)
                if (std::atomic_ref<std::int32_t> (const_cast<std::int32_t&> (flags[i])).load (std::memory_order_acquire) != 0)
                    return 1;

            return 0;
        }

        /** Marks item i as finished. */
        void finish (int i) noexcept
        {
            if (i >= 0 && i < flags.size())
                std::atomic_ref<std::int32_t> (flags[i]).store (0, std::memory_order_release);
        }

        /** Starts a run of n items: every flag 1. Called by the pools before the items are queued. */
        void beginItems (int n)
        {
            flags.reserve (n);
            flags.resize (n);

            for (int i = 0; i < n; ++i)
                std::atomic_ref<std::int32_t> (flags[i]).store (1, std::memory_order_relaxed);
        }

    private:
        Vector<std::int32_t> flags;
    };
}
