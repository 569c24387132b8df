#include "engine/core/SystemInfo.h"
#include "engine/core/StrUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/sysinfo.h>

namespace kvn
{
    namespace
    {
        constexpr int unknownMemoryMegabytes = 256;
        constexpr const char* wordSize = sizeof (void*) == 8 ? " 64bit" : " 32bit";

        struct Report
        {
            char binaryText[SystemInfo::textSize] = {};
            char systemText[SystemInfo::textSize] = {};
            char cpuText[SystemInfo::textSize] = {};
            char gpuText[SystemInfo::textSize] = {};

            const char* binaryInfo = nullptr;
            const char* systemInfo = nullptr;
            const char* cpuInfo = nullptr;
            const char* gpuInfo = nullptr;
            int systemMemory = 0;
            int cpuFrequency = 0;
            int cpuCount = 0;
            int gpuMemory = 0;
            int gpuCount = 0;
        };

        Report report;

        /** Appends text to a buffer of textSize bytes, cutting it where the buffer ends. */
        void appendText (char* buffer, const char* text)
        {
            const std::size_t used = std::strlen (buffer);
            std::snprintf (buffer + used, SystemInfo::textSize - used, "%s", text);
        }

        const char* compilerText()
        {
            static char text[64];
           #if defined (__clang__)
            std::snprintf (text, sizeof (text), "Clang %d.%d.%d", __clang_major__, __clang_minor__, __clang_patchlevel__);
           #elif defined (__GNUC__)
            std::snprintf (text, sizeof (text), "GCC %d.%d.%d", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
           #else
            std::snprintf (text, sizeof (text), "C++");
           #endif
            return text;
        }

        /** The first line of a small text file, without its newline; empty when unreadable. */
        StrStack<256> readLine (const char* path)
        {
            StrStack<256> line;

            if (std::FILE* f = std::fopen (path, "re"))
            {
                char buffer[256] = {};

                if (std::fgets (buffer, sizeof (buffer), f) != nullptr)
                {
                    buffer[std::strcspn (buffer, "\r\n")] = 0;
                    line = buffer;
                }

                std::fclose (f);
            }

            return line;
        }

        /** The value of KEY= in a uevent file; empty when absent. */
        StrStack<256> readUeventValue (const char* path, const char* key)
        {
            StrStack<256> value;

            if (std::FILE* f = std::fopen (path, "re"))
            {
                char buffer[256];
                const std::size_t keyLength = std::strlen (key);

                while (std::fgets (buffer, sizeof (buffer), f) != nullptr)
                {
                    if (std::strncmp (buffer, key, keyLength) == 0 && buffer[keyLength] == '=')
                    {
                        buffer[std::strcspn (buffer, "\r\n")] = 0;
                        value = buffer + keyLength + 1;
                        break;
                    }
                }

                std::fclose (f);
            }

            return value;
        }

        bool isCardName (const char* name) noexcept
        {
            if (std::strncmp (name, "card", 4) != 0 || name[4] == 0)
                return false;

            for (const char* p = name + 4; *p != 0; ++p)
                if (*p < '0' || *p > '9')
                    return false;

            return true;
        }

        // The display adapters the kernel's DRM layer knows: the PCI id as the caption, the
        // driver's name and version as the driver version, and the video memory where the
        // driver reports it.
        void gatherDrmAdapters()
        {
            constexpr int maxAdapters = 16;
            StrStack<256> captions[maxAdapters];
            StrStack<256> drivers[maxAdapters];
            SystemInfo::GraphicsAdapter adapters[maxAdapters];
            int count = 0;

            if (DIR* dir = ::opendir ("/sys/class/drm"))
            {
                while (const dirent* entry = ::readdir (dir))
                {
                    if (count == maxAdapters || ! isCardName (entry->d_name))
                        continue;

                    StrStack<256> device;
                    device.printf ("/sys/class/drm/%s/device/", entry->d_name);

                    captions[count] = readUeventValue ((device + "uevent").get(), "PCI_ID");
                    const StrStack<256> driver = readUeventValue ((device + "uevent").get(), "DRIVER");
                    drivers[count] = driver;

                    if (! driver.isEmpty())
                    {
                        StrStack<256> versionPath;
                        versionPath.printf ("/sys/module/%s/version", driver.get());
                        const StrStack<256> version = readLine (versionPath.get());

                        if (! version.isEmpty())
                            drivers[count] = driver + " " + version;
                    }

                    SystemInfo::GraphicsAdapter& adapter = adapters[count];
                    adapter.caption = captions[count].isEmpty() ? nullptr : captions[count].get();
                    adapter.driverVersion = drivers[count].isEmpty() ? nullptr : drivers[count].get();

                    const StrStack<256> vram = readLine ((device + "mem_info_vram_total").get());

                    if (! vram.isEmpty())
                    {
                        adapter.hasMemory = true;
                        adapter.memory = std::strtoull (vram.get(), nullptr, 10);
                    }

                    ++count;
                }

                ::closedir (dir);
            }

            SystemInfo::setGraphicsAdapters (adapters, count);
        }
    }

    //==============================================================================
    int SystemInfo::init()
    {
        report.binaryText[0] = 0;
        appendText (report.binaryText, "Windows");
        appendText (report.binaryText, wordSize);
        appendText (report.binaryText, " ");
        appendText (report.binaryText, compilerText());
        appendText (report.binaryText, " Release ");
        appendText (report.binaryText, __DATE__);
        report.binaryInfo = report.binaryText;

        // The version stays the one the engine has always reported; scripts compare it.
        report.systemText[0] = 0;
        std::snprintf (report.systemText, textSize, "Windows NT %ld.%ld (build %ld", 6L, 2L, 0L);
        appendText (report.systemText, ")");
        appendText (report.systemText, wordSize);
        report.systemInfo = report.systemText;

        struct sysinfo info {};
        const std::uint64_t totalBytes = ::sysinfo (&info) == 0 ? (std::uint64_t) info.totalram * info.mem_unit : 0;
        report.systemMemory = (int) (totalBytes >> 20);

        if (report.systemMemory == 0)
            report.systemMemory = unknownMemoryMegabytes;

        // The worker pools are sized from this count; the engine runs them with one worker.
        std::snprintf (report.cpuText, textSize, "%s", "Unknown CPU");
        report.cpuInfo = report.cpuText;
        report.cpuFrequency = 1000;
        report.cpuCount = 1;

        gatherDrmAdapters();
        return 1;
    }

    void SystemInfo::setGraphicsAdapters (const GraphicsAdapter* adapters, int numAdapters)
    {
        report.gpuText[0] = 0;
        report.gpuCount = 1;
        report.gpuMemory = 0;

        for (int i = 0; i < numAdapters; ++i)
        {
            const GraphicsAdapter& adapter = adapters[i];
            char text[textSize] = {};

            if (adapter.caption != nullptr)
                appendText (text, adapter.caption);

            if (adapter.driverVersion != nullptr)
            {
                if (text[0] != 0)
                    appendText (text, " ");

                appendText (text, adapter.driverVersion);
            }

            if (adapter.hasMemory)
            {
                const auto megabytes = (int) std::min<std::uint64_t> (adapter.memory >> 20, 0x7fffffff);
                report.gpuMemory = std::max (report.gpuMemory, megabytes);
            }

            if (std::strcmp (text, report.gpuText) == 0)
            {
                ++report.gpuCount;
            }
            else
            {
                if (report.gpuText[0] != 0)
                    appendText (report.gpuText, "/");

                appendText (report.gpuText, text);
            }
        }

        if (report.gpuText[0] == 0)
            std::snprintf (report.gpuText, textSize, "%s", "Unknown GPU");

        if (report.gpuMemory == 0)
            report.gpuMemory = unknownMemoryMegabytes;

        report.gpuInfo = report.gpuText;
    }

    int SystemInfo::shutdown()
    {
        report.systemInfo = nullptr;
        report.cpuInfo = nullptr;
        report.gpuInfo = nullptr;
        report.systemMemory = 0;
        report.cpuFrequency = 0;
        report.gpuMemory = 0;
        report.gpuCount = 0;
        return 1;
    }

    const char* SystemInfo::getBinaryInfo() noexcept    { return report.binaryInfo; }
    const char* SystemInfo::getSystemInfo() noexcept    { return report.systemInfo; }
    int SystemInfo::getSystemMemory() noexcept          { return report.systemMemory; }
    const char* SystemInfo::getCpuInfo() noexcept       { return report.cpuInfo; }
    int SystemInfo::getCpuFrequency() noexcept          { return report.cpuFrequency; }
    int SystemInfo::getCpuCount() noexcept              { return report.cpuCount; }
    const char* SystemInfo::getGpuInfo() noexcept       { return report.gpuInfo; }
    int SystemInfo::getGpuMemory() noexcept             { return report.gpuMemory; }
    int SystemInfo::getGpuCount() noexcept              { return report.gpuCount; }
}
