#include "platform/CrashSignalHandler.h"

#include <execinfo.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat
{
    namespace
    {
        CrashSignalHandler::Prepared prepared;
        int entered = 0;

        /** Appends text to a fixed buffer; nothing here may allocate or format through the C library. */
        struct Line
        {
            char text[128];
            unsigned length = 0;

            void add (const char* s)
            {
                while (*s != 0 && length < sizeof (text))
                    text[length++] = *s++;
            }

            void addNumber (unsigned long value, unsigned base)
            {
                char digits[24];
                unsigned n = 0;

                do
                {
                    const auto d = (unsigned) (value % base);
                    digits[n++] = (char) (d < 10 ? '0' + d : 'a' + d - 10);
                    value /= base;
                }
                while (value != 0 && n < sizeof (digits));

                while (n > 0 && length < sizeof (text))
                    text[length++] = digits[--n];
            }

            void writeTo (int fd) const
            {
                unsigned done = 0;

                while (done < length)
                {
                    const auto n = ::write (fd, text + done, length - done);

                    if (n <= 0)
                        return;

                    done += (unsigned) n;
                }
            }
        };
    }

    void CrashSignalHandler::setPrepared (const Prepared& newPrepared) noexcept
    {
        prepared = newPrepared;
    }

    void CrashSignalHandler::handleSignal (int signalNumber, siginfo_t* info, void*)
    {
        // A second thread that fails meanwhile waits for the first to end the process.
        if (__atomic_exchange_n (&entered, 1, __ATOMIC_SEQ_CST) != 0)
            for (;;)
                ::pause();

        if (prepared.recordFd >= 0)
        {
            Line line;
            line.add ("signal ");
            line.addNumber ((unsigned long) signalNumber, 10);
            line.add ("\naddress 0x");
            line.addNumber (info != nullptr ? (unsigned long) info->si_addr : 0ul, 16);
            line.add ("\nstack\n");
            line.writeTo (prepared.recordFd);

            void* frames[maxFrames];
            const auto numFrames = ::backtrace (frames, maxFrames);
            ::backtrace_symbols_fd (frames, numFrames, prepared.recordFd);
        }

        const char wake = 'c';
        const bool woken = prepared.reporterFd >= 0 && ::send (prepared.reporterFd, &wake, 1, MSG_NOSIGNAL) == 1;

        if (! woken && prepared.reporterArguments != nullptr)
        {
            // The child of a broken process calls nothing but the program it becomes.
            if (::fork() == 0)
            {
                ::execve (prepared.reporterArguments[0], prepared.reporterArguments, prepared.reporterEnvironment);
                ::_exit (127);
            }
        }

        ::_exit (crashExitCode);
    }
}
