#include "engine/core/Log.h"
#include "engine/core/Exception.h"
#include "engine/core/SpinLock.h"
#include "engine/core/StrStack.h"

#include <cstdio>

namespace kvn
{
    namespace
    {
        class StandardErrorWriter final : public Log::Writer
        {
        public:
            void write (Log::Kind kind, const char* text) override
            {
                static const char* const prefixes[] = { "", "warning: ", "error: ", "fatal: " };
                std::fprintf (stderr, "%s%s", prefixes[(int) kind], text);
            }
        };

        SpinLock logLock;
        StandardErrorWriter standardErrorWriter;
        Log::Writer* currentWriter = &standardErrorWriter;
    }

    void Log::write (Kind kind, const char* format, va_list args)
    {
        StrStack<1024> text (format, args);
        const ScopedSpinLock lock (logLock);
        currentWriter->write (kind, text.get());
    }

    void Log::setWriter (Writer* writer) noexcept
    {
        const ScopedSpinLock lock (logLock);
        currentWriter = writer != nullptr ? writer : &standardErrorWriter;
    }

    int Log::message (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        write (Kind::message, format, args);
        va_end (args);
        return 0;
    }

    int Log::warning (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        write (Kind::warning, format, args);
        va_end (args);
        return 0;
    }

    int Log::error (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        write (Kind::error, format, args);
        va_end (args);
        return 1;
    }

    void Log::fatal (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        StrStack<1024> text (format, args);
        va_end (args);

        {
            const ScopedSpinLock lock (logLock);
            currentWriter->write (Kind::fatal, text.get());
        }

        throw Exception (text.get());
    }
}
