// A small program built without sanitizers (which would catch the fault before glibc does): it
// installs the crash signal handler the way the program does and then frees a block twice, so
// that glibc aborts inside the allocator. Its "reporter" is a child that waits on the socket
// and, once woken and the crashed process gone, writes a marker file, as the real reporter
// starts the program again.
//
//   crash_probe <record file> <marker file> wait    a waiting reporter is woken
//   crash_probe <record file> <marker file> start   no reporter waits: the handler starts one
//   crash_probe restarted <marker file>             the started reporter: writes the marker

#include "platform/CrashSignalHandler.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

extern char** environ;

namespace
{
    void writeMarker (const char* path, const char* text)
    {
        const int fd = ::open (path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        [[maybe_unused]] const auto n = ::write (fd, text, std::strlen (text));
        ::close (fd);
    }

    void doubleFree()
    {
        void* volatile block = std::malloc (24);
        std::free (block);
        std::free (block);
    }
}

int main (int argc, char** argv)
{
    if (argc == 3 && std::strcmp (argv[1], "restarted") == 0)
    {
        writeMarker (argv[2], "started");
        return 0;
    }

    if (argc != 4)
        return 2;

    plat::CrashSignalHandler::Prepared prepared;
    prepared.recordFd = ::open (argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    static std::string self = argv[0], restarted = "restarted", marker = argv[2];
    static char* arguments[] = { self.data(), restarted.data(), marker.data(), nullptr };
    prepared.reporterArguments = arguments;
    prepared.reporterEnvironment = environ;

    if (std::strcmp (argv[3], "wait") == 0)
    {
        int pair[2];

        if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            return 2;

        if (::fork() == 0)
        {
            ::close (pair[0]);
            char byte = 0;

            if (::read (pair[1], &byte, 1) != 1)
                ::_exit (0);

            while (::read (pair[1], &byte, 1) > 0) {}

            writeMarker (argv[2], "woken");
            ::_exit (0);
        }

        ::close (pair[1]);
        prepared.reporterFd = pair[0];
    }

    plat::CrashSignalHandler::setPrepared (prepared);

    struct sigaction action {};
    action.sa_sigaction = &plat::CrashSignalHandler::handleSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    ::sigaction (SIGABRT, &action, nullptr);
    ::sigaction (SIGSEGV, &action, nullptr);

    doubleFree();
    return 0;
}
