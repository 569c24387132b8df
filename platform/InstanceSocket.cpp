#include "platform/InstanceSocket.h"
#include "platform/HandOverMessage.h"
#include "platform/PrivateFolder.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat
{
    namespace
    {
        constexpr mode_t socketMode = 0600;
        constexpr int listenBacklog = 8;
        constexpr std::uint8_t acknowledgement = 'k';

        std::int64_t nowMs()
        {
            using namespace std::chrono;
            return duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
        }

        int msLeft (std::int64_t deadline)
        {
            return (int) std::max<std::int64_t> (0, deadline - nowMs());
        }

        class Fd
        {
        public:
            explicit Fd (int fdToOwn = -1) noexcept : fd (fdToOwn) {}
            ~Fd()                                   { reset(); }
            int get() const noexcept                { return fd; }
            int release() noexcept                  { const auto f = fd; fd = -1; return f; }
            void reset() noexcept                   { if (fd >= 0) ::close (fd); fd = -1; }

            Fd (const Fd&) = delete;
            Fd& operator= (const Fd&) = delete;

        private:
            int fd;
        };

        bool makeAddress (const juce::File& file, sockaddr_un& address)
        {
            const auto path = file.getFullPathName().toStdString();
            address = {};
            address.sun_family = AF_UNIX;

            if (path.size() >= sizeof (address.sun_path))
                return false;

            std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
            return true;
        }

        /** Waits for the descriptor to become ready; false on time-out or error. */
        bool waitFor (int fd, short events, std::int64_t deadline)
        {
            for (;;)
            {
                pollfd p { fd, events, 0 };
                const auto r = ::poll (&p, 1, msLeft (deadline));

                if (r > 0)
                    return true;

                if (r == 0 || errno != EINTR)
                    return false;
            }
        }

        /** Connects a non-blocking socket within the time; answers 0 or the errno. */
        int connectWithin (int fd, const sockaddr_un& address, std::int64_t deadline)
        {
            if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
                return 0;

            if (errno != EINPROGRESS && errno != EAGAIN)
                return errno;

            // A full backlog: the owner is busy; wait for it within the time.
            while (msLeft (deadline) > 0)
            {
                if (errno == EINPROGRESS && waitFor (fd, POLLOUT, deadline))
                {
                    int error = 0;
                    socklen_t length = sizeof (error);
                    ::getsockopt (fd, SOL_SOCKET, SO_ERROR, &error, &length);
                    return error;
                }

                ::usleep (5000);

                if (::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0 || errno == EISCONN)
                    return 0;

                if (errno != EAGAIN && errno != EINPROGRESS)
                    return errno;
            }

            return ETIMEDOUT;
        }

        bool isPrivateFolderOfOurs (const char* path)
        {
            struct stat st {};
            return ::lstat (path, &st) == 0 && S_ISDIR (st.st_mode) && st.st_uid == ::geteuid()
                && (st.st_mode & 0022) == 0;
        }
    }

    //==============================================================================
    InstanceSocket::InstanceSocket (const juce::File& socketFolder) : folder (socketFolder)
    {
    }

    InstanceSocket::~InstanceSocket()
    {
        stopListening();

        if (listenFd >= 0)
        {
            // Only the socket this object bound is removed, never one that replaced it meanwhile.
            struct stat st {};
            const auto path = getSocketFile().getFullPathName();

            if (::lstat (path.toRawUTF8(), &st) == 0 && S_ISSOCK (st.st_mode) && st.st_ino == boundInode)
                ::unlink (path.toRawUTF8());

            ::close (listenFd);
            listenFd = -1;
        }
    }

    juce::File InstanceSocket::getDefaultFolder()
    {
        const char* runtime = std::getenv ("XDG_RUNTIME_DIR");

        if (runtime != nullptr && runtime[0] == '/' && isPrivateFolderOfOurs (runtime))
            return juce::File (juce::CharPointer_UTF8 (runtime)).getChildFile (folderName);

        return PrivateFolder::getCacheFolder();
    }

    InstanceSocket::Claim InstanceSocket::fail (const juce::String& reason)
    {
        lastError = reason;
        return Claim::unavailable;
    }

    bool InstanceSocket::checkFolder()
    {
        if (const auto result = PrivateFolder::makePrivate (folder); result.failed())
        {
            lastError = result.getErrorMessage();
            return false;
        }

        return true;
    }

    //==============================================================================
    InstanceSocket::Claim InstanceSocket::claim()
    {
        if (isOwner())
            return Claim::owner;

        lastError.clear();

        if (! checkFolder())
            return Claim::unavailable;

        const auto lockPath = folder.getChildFile (lockName).getFullPathName();
        const Fd lock (::open (lockPath.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, socketMode));

        if (lock.get() < 0)
            return fail ("cannot open \"" + lockPath + "\": " + describeSystemError (errno));

        const auto deadline = nowMs() + lockTimeoutMs;

        while (::flock (lock.get(), LOCK_EX | LOCK_NB) != 0)
        {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return fail ("cannot lock \"" + lockPath + "\": " + describeSystemError (errno));

            if (msLeft (deadline) == 0)
                return fail ("another start holds \"" + lockPath + "\"");

            ::usleep (2000);
        }

        // Closing the descriptor releases the lock.
        return claimUnderLock();
    }

    InstanceSocket::Claim InstanceSocket::claimUnderLock()
    {
        const auto socketFile = getSocketFile();
        const auto path = socketFile.getFullPathName();
        sockaddr_un address {};

        if (! makeAddress (socketFile, address))
            return fail ("the socket path \"" + path + "\" is too long");

        for (int round = 0; round < 2; ++round)
        {
            Fd fd (::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));

            if (fd.get() < 0)
                return fail ("cannot make a socket: " + describeSystemError (errno));

            if (::bind (fd.get(), reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
            {
                struct stat st {};

                if (::chmod (path.toRawUTF8(), socketMode) != 0 || ::lstat (path.toRawUTF8(), &st) != 0
                     || ! S_ISSOCK (st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 0077) != 0)
                {
                    ::unlink (path.toRawUTF8());
                    return fail ("the socket \"" + path + "\" could not be made private");
                }

                if (::listen (fd.get(), listenBacklog) != 0)
                {
                    ::unlink (path.toRawUTF8());
                    return fail ("cannot listen on \"" + path + "\": " + describeSystemError (errno));
                }

                boundInode = st.st_ino;
                listenFd = fd.release();
                return Claim::owner;
            }

            if (errno != EADDRINUSE)
                return fail ("cannot bind \"" + path + "\": " + describeSystemError (errno));

            // Something is there: it must be a socket of ours before anything is sent to it or it
            // is removed.
            struct stat st {};

            if (::lstat (path.toRawUTF8(), &st) != 0)
                continue;   // gone in between: bind again

            if (! S_ISSOCK (st.st_mode) || st.st_uid != ::geteuid())
                return fail ("\"" + path + "\" is not a socket of this user");

            const Fd probe (::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));

            if (probe.get() < 0)
                return fail ("cannot make a socket: " + describeSystemError (errno));

            const auto error = connectWithin (probe.get(), address, nowMs() + messageTimeoutMs);

            if (error == 0 || error == ETIMEDOUT)
                return Claim::otherRunning;

            if (error != ECONNREFUSED)
                return fail ("cannot reach \"" + path + "\": " + describeSystemError (error));

            // Nobody listens: the owner died without removing it.
            if (::unlink (path.toRawUTF8()) != 0 && errno != ENOENT)
                return fail ("cannot remove the stale socket \"" + path + "\": " + describeSystemError (errno));
        }

        return fail ("the socket \"" + path + "\" keeps changing");
    }

    InstanceSocket::Claim InstanceSocket::claimWhenFree (int timeoutMs)
    {
        const auto deadline = nowMs() + timeoutMs;

        for (;;)
        {
            const auto result = claim();

            if (result != Claim::otherRunning || msLeft (deadline) == 0)
                return result;

            ::usleep (10000);
        }
    }

    //==============================================================================
    bool InstanceSocket::send (const juce::String& text, int timeoutMs)
    {
        lastError.clear();
        const auto deadline = nowMs() + timeoutMs;
        const auto message = HandOverMessage::encode (text);

        if (message.isEmpty())
        {
            lastError = "the command line is too long to hand over";
            return false;
        }

        sockaddr_un address {};

        if (! makeAddress (getSocketFile(), address))
        {
            lastError = "the socket path is too long";
            return false;
        }

        const Fd fd (::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));

        if (fd.get() < 0)
        {
            lastError = "cannot make a socket: " + describeSystemError (errno);
            return false;
        }

        if (const auto error = connectWithin (fd.get(), address, deadline); error != 0)
        {
            lastError = "cannot reach the running instance: " + describeSystemError (error);
            return false;
        }

        auto* bytes = static_cast<const char*> (message.getData());
        size_t sent = 0;

        while (sent < message.getSize())
        {
            const auto n = ::send (fd.get(), bytes + sent, message.getSize() - sent, MSG_NOSIGNAL);

            if (n > 0)
            {
                sent += (size_t) n;
                continue;
            }

            if (n < 0 && (errno == EAGAIN || errno == EINTR) && waitFor (fd.get(), POLLOUT, deadline))
                continue;

            lastError = "the running instance did not take the command line";
            return false;
        }

        std::uint8_t answer = 0;

        while (waitFor (fd.get(), POLLIN, deadline))
        {
            const auto n = ::recv (fd.get(), &answer, 1, 0);

            if (n == 1 && answer == acknowledgement)
                return true;

            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;

            break;
        }

        lastError = "the running instance did not acknowledge the command line";
        return false;
    }

    //==============================================================================
    bool InstanceSocket::startListening (MessageCallback onMessage, RefusalCallback onRefusal)
    {
        if (! isOwner() || listener.joinable())
            return false;

        if (::pipe2 (wakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        {
            lastError = "cannot make a pipe: " + describeSystemError (errno);
            return false;
        }

        messageCallback = std::move (onMessage);
        refusalCallback = std::move (onRefusal);
        stopRequested = false;
        listener = std::thread ([this] { listen(); });
        return true;
    }

    void InstanceSocket::stopListening()
    {
        if (listener.joinable())
        {
            stopRequested = true;
            const char wake = 1;
            [[maybe_unused]] const auto written = ::write (wakeFds[1], &wake, 1);
            listener.join();
        }

        for (auto& fd : wakeFds)
        {
            if (fd >= 0)
                ::close (fd);

            fd = -1;
        }
    }

    void InstanceSocket::listen()
    {
        juce::Thread::setCurrentThreadName ("instance socket");

        while (! stopRequested)
        {
            pollfd p[2] { { listenFd, POLLIN, 0 }, { wakeFds[0], POLLIN, 0 } };

            if (::poll (p, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;

                break;
            }

            if (stopRequested || (p[1].revents & POLLIN) != 0)
                break;

            if ((p[0].revents & POLLIN) == 0)
                continue;

            const Fd connection (::accept4 (listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));

            if (connection.get() >= 0)
                serve (connection.get());
        }
    }

    void InstanceSocket::serve (int connection)
    {
        const auto refuse = [this] (const juce::String& reason)
        {
            ++connectionsRefused;

            if (refusalCallback)
                refusalCallback (reason);
        };

        ucred peer {};
        socklen_t length = sizeof (peer);

        if (::getsockopt (connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof (peer))
            return refuse ("the peer's credentials cannot be read");

        if (peer.uid != ::geteuid())
            return refuse ("a process of user " + juce::String ((int) peer.uid) + " (pid "
                           + juce::String ((int) peer.pid) + ") is not this user");

        HandOverMessage::Reader reader;
        const auto deadline = nowMs() + messageTimeoutMs;
        std::uint8_t buffer[4096];

        while (! reader.isComplete())
        {
            if (! waitFor (connection, POLLIN, deadline))
                return refuse ("the peer did not send its command line in time");

            const auto n = ::recv (connection, buffer, sizeof (buffer), 0);

            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;

            if (n <= 0)
            {
                // A start that only probed whether someone listens sends nothing at all.
                if (reader.getNumBytesReceived() > 0)
                    refuse ("the peer closed the connection in the middle of its command line");

                return;
            }

            if (reader.feed (buffer, (size_t) n) == HandOverMessage::Reader::State::failed)
                return refuse (reader.getError());
        }

        [[maybe_unused]] const auto sent = ::send (connection, &acknowledgement, 1, MSG_NOSIGNAL);
        ++messagesReceived;

        if (messageCallback)
            messageCallback (reader.getText());
    }
}
