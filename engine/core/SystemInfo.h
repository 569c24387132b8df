#pragma once

#include <cstdint>

namespace kvn
{
    /** The small system report that the engine gathers once at start-up: the build, the
        operating system, the physical memory, the processor and the graphics adapters. The
        engine stores the values in its system-report console variables and prints them in
        the start-up section of its log.

        The texts keep the forms that scripts and logs have always seen ("Windows NT 6.2
        (build 0) 64bit", "Unknown CPU", "Unknown GPU"); the numbers come from this machine.
        init() and shutdown() run on the thread that starts and stops the engine.
    */
    class SystemInfo
    {
    public:
        /** A graphics adapter as the report sees it; null texts are absent properties. */
        struct GraphicsAdapter
        {
            const char* caption = nullptr;
            const char* driverVersion = nullptr;
            bool hasMemory = false;
            std::uint64_t memory = 0;   // bytes
        };

        /** Fills all nine values; returns 1. */
        static int init();

        /** Clears every text but the build text and every number but the processor count; returns 1. */
        static int shutdown();

        /** Folds the adapters into the graphics text, memory and count: equal consecutive
            texts count as more adapters of one kind, others are joined by "/". */
        static void setGraphicsAdapters (const GraphicsAdapter* adapters, int numAdapters);

        static const char* getBinaryInfo() noexcept;
        static const char* getSystemInfo() noexcept;
        static int getSystemMemory() noexcept;
        static const char* getCpuInfo() noexcept;
        static int getCpuFrequency() noexcept;
        static int getCpuCount() noexcept;
        static const char* getGpuInfo() noexcept;
        static int getGpuMemory() noexcept;
        static int getGpuCount() noexcept;

        /** Size of each text buffer, terminator included. */
        static constexpr int textSize = 1024;
    };
}
