#pragma once

#include "engine/core/Str.h"

namespace kvn
{
    /** The engine log: message, warning, error and fatal lines, each formatted with the
        engine's printf and handed, under the log's spin lock, to the installed writer.

        Engine errors are one line made of the class name, "::", the method name, "(): " and the
        text, ending with a newline. The engine object installs its own writer (the HTML log,
        the message list and the console); until then lines go to the standard error stream.
    */
    class Log
    {
    public:
        /** What a line is. */
        enum class Kind
        {
            message,
            warning,
            error,
            fatal
        };

        /** Receives the formatted lines. */
        class Writer
        {
        public:
            virtual ~Writer() = default;

            /** Called under the log's lock, one line at a time. */
            virtual void write (Kind kind, const char* text) = 0;
        };

        /** Writes a message line; returns 0. */
        static int message (const char* format, ...) KVN_PRINTF_FORMAT (1, 2);

        /** Writes a warning line; returns 0. */
        static int warning (const char* format, ...) KVN_PRINTF_FORMAT (1, 2);

        /** Writes an error line; returns 1. */
        static int error (const char* format, ...) KVN_PRINTF_FORMAT (1, 2);

        /** Writes a fatal line and throws kvn::Exception holding the text. */
        [[noreturn]] static void fatal (const char* format, ...) KVN_PRINTF_FORMAT (1, 2);

        /** Installs the writer (null: the standard error stream); the caller keeps ownership
            and installs null again before destroying it. */
        static void setWriter (Writer* writer) noexcept;

    private:
        static void write (Kind kind, const char* format, va_list args);
    };
}
