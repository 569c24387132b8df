#include "engine/core/Log.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/SpinLock.h"

#include <cstdio>
#include <ctime>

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
        std::FILE* logFile = nullptr;

        // Address of the engine's heading link.
        constexpr const char* logHomePage = "https://quendra-sarn.example/kavrin";

        const char* const logHeader[] =
        {
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n",
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n",
            "<html><head>\n",
            "<title>Kavrin log file</title>\n",
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>\n",
            "<style type=\"text/css\">\n",
            "body { background: #1a242a; color: #b4c8d2; margin-right: 20px; margin-left: 20px; font-size: 14px; font-family: Arial, sans-serif, sans; }\n",
            "a { text-decoration: none; }\n",
            "a:link { color: #b4c8d2; }\n",
            "a:active { color: #ff9900; }\n",
            "a:visited { color: #b4c8d2; }\n",
            "a:hover { color: #ff9900; }\n",
            "h1 { text-align: center; }\n",
            "h2 { color: #ffffff; }\n",
            ".m, .w, .e, .f { padding: 3px; overflow: auto; }\n",
            ".m { background-color: #080c10; color: #b4c8d2; }\n",
            ".w { background-color: #839ca7; color: #1a242a; }\n",
            ".e { background-color: #ff9933; color: #1a242a; }\n",
            ".f { background-color: #ff0000; color: #1a242a; }\n",
            "</style></head><body>\n",
        };

        const char* logOpeningTag (Log::Kind kind) noexcept
        {
            switch (kind)
            {
                case Log::Kind::message:    return "<div class=\"m\">";
                case Log::Kind::warning:    return "<div class=\"w\">";
                case Log::Kind::error:      return "<div class=\"e\">";
                case Log::Kind::fatal:      break;
            }

            return "<div class=\"f\">";
        }

        // Called under the log lock.
        void writeLogEntry (Log::Kind kind, const char* text)
        {
            if (logFile == nullptr)
                return;

            const StrStack<256> body (Log::formatLine (text));
            std::fputs (logOpeningTag (kind), logFile);
            std::fwrite (body.get(), 1, (std::size_t) body.size(), logFile);
            std::fputs ("</div>\n", logFile);
            std::fflush (logFile);
        }
    }

    int Log::init (const char* path)
    {
        if (logFile != nullptr)
            std::fclose (logFile);

        logFile = path != nullptr ? std::fopen (path, "wb") : nullptr;

        if (logFile == nullptr)
            return 0;

        for (const char* item : logHeader)
            std::fputs (item, logFile);

        std::fprintf (logFile, "<h1><a href=\"%s\">Kavrin</a> log file</h1>\n", logHomePage);
        std::fflush (logFile);
        return 1;
    }

    int Log::shutdown()
    {
        std::fflush (stdout);
        std::fflush (stderr);

        if (logFile == nullptr)
            return 1;

        const StrStack<256> body (formatLine ("Shutdown\n"));
        std::fputs ("<div class=\"m\">", logFile);
        std::fwrite (body.get(), 1, (std::size_t) body.size(), logFile);
        std::fputs ("</div>\n</body></html>\n", logFile);
        std::fflush (logFile);
        std::fclose (logFile);
        logFile = nullptr;
        return 1;
    }

    bool Log::isOpened() noexcept
    {
        return logFile != nullptr;
    }

    StrStack<256> Log::timeStamp()
    {
        const std::time_t now = std::time (nullptr);
        std::tm local {};
        localtime_r (&now, &local);

        char text[16];
        std::snprintf (text, sizeof (text), "%02d:%02d:%02d ", local.tm_hour, local.tm_min, local.tm_sec);
        return StrStack<256> (text);
    }

    StrStack<256> Log::formatLine (const char* text)
    {
        StrStack<256> line (timeStamp());

        for (const char* c = text; *c != 0; ++c)
        {
            switch (*c)
            {
                // A numeric reference: a standalone page has no DTD to define "&nbsp;".
                case '\t':  line += "&#160; &#160; "; break;
                case '<':   line += "&lt;"; break;
                case '>':   line += "&gt;"; break;
                // A bare ampersand would make the page malformed XML.
                case '&':   line += "&amp;"; break;

                case '\n':
                    if (c[1] != 0)
                    {
                        line += "<br/>";
                        line += timeStamp();
                    }
                    break;

                default:    line += *c; break;
            }
        }

        return line;
    }

    void Log::write (Kind kind, const char* format, va_list args)
    {
        const ScopedSpinLock lock (logLock);
        StrStack<256> text (format, args);
        writeLogEntry (kind, text.get());
        currentWriter->write (kind, text.get());

        if (Engine* engine = Engine::get())
        {
            engine->message ("%s", text.get());

            if (kind != Kind::message)
                engine->error ("%s", text.get());
        }

        if (Console* console = Console::getCurrent())
            console->printText (kind == Kind::message ? 1 : (kind == Kind::warning ? 2 : 3), text.get());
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
        return 1;
    }

    int Log::warning (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        write (Kind::warning, format, args);
        va_end (args);
        return 1;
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
        StrStack<256> text (format, args);
        va_end (args);

        {
            const ScopedSpinLock lock (logLock);
            writeLogEntry (Kind::fatal, text.get());
            currentWriter->write (Kind::fatal, text.get());

            if (Engine* engine = Engine::get())
            {
                engine->error ("%s", text.get());
                engine->getError();
            }
        }

        throw Exception (text.get());
    }
}
