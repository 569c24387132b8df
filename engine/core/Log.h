#pragma once

#include "engine/core/StrStack.h"

#include <cstdarg>

namespace kvn
{
    /** The engine log: message, warning, error and fatal lines, each formatted with the
        engine's printf and, under the log's spin lock, written as one entry of the HTML log
        file (while one is open) and handed to the installed writer.

        Engine errors are one line made of the class name, "::", the method name, "(): " and the
        text, ending with a newline. Messages, warnings and errors are also printed on the
        current console. The engine object installs its own writer (its message list and error
        text); until then lines go to the standard error stream. Nothing a
        writer does may log: the lock is not re-entrant.

        The file is an XHTML page: every entry is a div of its kind, stamped with the local time,
        with "&", "<" and ">" escaped, tabs widened and inner line feeds turned into line breaks.
        init() and shutdown() run on the engine thread while no other thread logs.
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

        /** Creates (truncates) the log file at the UTF-8 path and writes the page header;
            returns 1, or 0 when the file cannot be created (entries are then only echoed). */
        static int init (const char* path);

        /** Flushes the standard streams, writes the closing entry and closes the file; returns 1.
            Without an open file it only flushes. */
        static int shutdown();

        /** True while a log file is open. */
        static bool isOpened() noexcept;

        /** The local time as "hh:mm:ss ". */
        static StrStack<256> timeStamp();

        /** The time-stamped, escaped body of one entry. */
        static StrStack<256> formatLine (const char* text);

        /** Installs the writer (null: the standard error stream); the caller keeps ownership
            and installs null again before destroying it. */
        static void setWriter (Writer* writer) noexcept;

    private:
        static void write (Kind kind, const char* format, va_list args);
    };
}
