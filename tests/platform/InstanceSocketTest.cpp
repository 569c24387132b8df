#include "platform/HandOverMessage.h"
#include "platform/InstanceSocket.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    using plat::InstanceSocket;
    using Claim = InstanceSocket::Claim;

    /** What the owner's listening thread was told. */
    struct Inbox
    {
        std::mutex lock;
        std::condition_variable changed;
        juce::StringArray messages, refusals;

        void listenOn (InstanceSocket& socket)
        {
            ASSERT_TRUE (socket.startListening ([this] (const juce::String& text) { add (messages, text); },
                                                [this] (const juce::String& reason) { add (refusals, reason); }));
        }

        void add (juce::StringArray& list, const juce::String& text)
        {
            const std::lock_guard<std::mutex> guard (lock);
            list.add (text);
            changed.notify_all();
        }

        bool waitFor (const juce::StringArray& list, int count)
        {
            std::unique_lock<std::mutex> guard (lock);
            return changed.wait_for (guard, std::chrono::milliseconds (pvl::test::generousTimeoutMs),
                                     [&] { return list.size() >= count; });
        }
    };

    mode_t socketModeOf (const juce::File& file)
    {
        struct stat st {};
        EXPECT_EQ (::lstat (file.getFullPathName().toRawUTF8(), &st), 0) << file.getFullPathName();
        return st.st_mode & 07777;
    }

    /** A raw connection to the socket, for peers that do not follow the rules. */
    int connectTo (const juce::File& socketFile)
    {
        const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strcpy (address.sun_path, socketFile.getFullPathName().toRawUTF8());
        EXPECT_EQ (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        return fd;
    }

    TEST (InstanceSocket, TheFirstClaimOwnsTheSocketAndTheNextHandsItsCommandLineOver)
    {
        const auto folder = pvl::test::makeTempFolder ("instance").getChildFile ("run");
        auto first = std::make_unique<InstanceSocket> (folder);
        InstanceSocket second (folder);
        Inbox inbox;

        ASSERT_EQ (first->claim(), Claim::owner) << first->getLastError();
        EXPECT_EQ (socketModeOf (folder), 0700);
        EXPECT_EQ (socketModeOf (first->getSocketFile()), 0600);
        inbox.listenOn (*first);

        EXPECT_EQ (second.claim(), Claim::otherRunning);
        EXPECT_FALSE (second.isOwner());
        EXPECT_FALSE (second.startListening ({}));

        // The claim's probe sends nothing, which is neither a message nor a refusal.
        ASSERT_TRUE (second.send ("\"/home/u/a b.song\" -m")) << second.getLastError();
        ASSERT_TRUE (second.send ("-r"));
        ASSERT_TRUE (inbox.waitFor (inbox.messages, 2));
        EXPECT_EQ (inbox.messages, juce::StringArray ({ "\"/home/u/a b.song\" -m", "-r" }));
        EXPECT_TRUE (inbox.refusals.isEmpty());
        EXPECT_EQ (first->getNumMessagesReceived(), 2);

        // The owner removes its socket as it goes; the next claim owns it.
        first.reset();
        EXPECT_FALSE (second.getSocketFile().exists());
        EXPECT_FALSE (second.send ("-r", 200));
        EXPECT_EQ (second.claim(), Claim::owner);
    }

    TEST (InstanceSocket, AStaleSocketIsReplacedAndAnythingElseAtItsPlaceIsRefused)
    {
        const auto folder = pvl::test::makeTempFolder ("stale").getChildFile ("run");

        {
            // An owner that died: its socket file stays, nobody listens.
            InstanceSocket dead (folder);
            ASSERT_EQ (dead.claim(), Claim::owner);
            const juce::File kept (folder.getChildFile ("kept.sock"));
            ASSERT_EQ (::link (dead.getSocketFile().getFullPathName().toRawUTF8(), kept.getFullPathName().toRawUTF8()), 0);
        }

        ASSERT_EQ (::rename (folder.getChildFile ("kept.sock").getFullPathName().toRawUTF8(),
                             folder.getChildFile (InstanceSocket::socketName).getFullPathName().toRawUTF8()), 0);

        InstanceSocket next (folder);
        EXPECT_EQ (next.claim(), Claim::owner) << next.getLastError();
        EXPECT_EQ (next.claimWhenFree (1000), Claim::owner);

        struct Planted
        {
            const char* what;
            std::function<void (const juce::File&)> plant;
        };

        const Planted planted[] = {
            { "a file", [] (const juce::File& f) { f.replaceWithText ("x"); } },
            { "a symlink", [] (const juce::File& f) { ASSERT_EQ (::symlink ("/nonexistent", f.getFullPathName().toRawUTF8()), 0); } },
            { "a folder", [] (const juce::File& f) { f.createDirectory(); } },
        };

        for (const auto& p : planted)
        {
            const auto other = pvl::test::makeTempFolder ("planted").getChildFile ("run");
            ASSERT_TRUE (other.createDirectory());
            const auto target = other.getChildFile (InstanceSocket::socketName);
            p.plant (target);

            InstanceSocket socket (other);
            EXPECT_EQ (socket.claim(), Claim::unavailable) << p.what;
            EXPECT_TRUE (socket.getLastError().contains ("not a socket")) << p.what << ": " << socket.getLastError();
            EXPECT_TRUE (target.exists() || target.isSymbolicLink()) << p.what;
        }

        // A folder in the place of the socket folder that is a file, or too long a path.
        const auto file = pvl::test::makeTempFolder ("file").getChildFile ("run");
        ASSERT_TRUE (file.replaceWithText ("x"));
        EXPECT_EQ (InstanceSocket (file).claim(), Claim::unavailable);

        const auto deep = pvl::test::makeTempFolder ("deep").getChildFile (juce::String::repeatedString ("d", 120));
        InstanceSocket tooLong (deep);
        EXPECT_EQ (tooLong.claim(), Claim::unavailable);
        EXPECT_TRUE (tooLong.getLastError().contains ("too long"));
    }

    TEST (InstanceSocket, AWiderFolderIsNarrowedAndTheRuntimeFolderIsUsedOnlyWhenPrivate)
    {
        const auto folder = pvl::test::makeTempFolder ("wide").getChildFile ("run");
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0777), 0);

        InstanceSocket socket (folder);
        ASSERT_EQ (socket.claim(), Claim::owner);
        EXPECT_EQ (socketModeOf (folder), 0700);

        const auto runtime = pvl::test::makeTempFolder ("xdg");
        const char* old = std::getenv ("XDG_RUNTIME_DIR");
        const std::string saved = old != nullptr ? old : "";

        struct Case { mode_t mode; bool used; };

        for (const auto c : { Case { 0700, true }, Case { 0777, false }, Case { 0755, true } })
        {
            ASSERT_EQ (::chmod (runtime.getFullPathName().toRawUTF8(), c.mode), 0);
            setenv ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8(), 1);
            EXPECT_EQ (InstanceSocket::getDefaultFolder() == runtime.getChildFile (InstanceSocket::folderName), c.used) << c.mode;
        }

        setenv ("XDG_RUNTIME_DIR", "relative/path", 1);
        EXPECT_NE (InstanceSocket::getDefaultFolder().getParentDirectory().getFileName(), "path");

        if (old != nullptr)
            setenv ("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else
            unsetenv ("XDG_RUNTIME_DIR");
    }

    TEST (InstanceSocket, PeersThatBreakTheRulesAreRefusedAndTheOwnerGoesOn)
    {
        const auto folder = pvl::test::makeTempFolder ("peers").getChildFile ("run");
        InstanceSocket owner (folder);
        Inbox inbox;
        ASSERT_EQ (owner.claim(), Claim::owner);
        inbox.listenOn (owner);

        int refusals = 0;

        const auto sendRaw = [&] (const std::vector<std::uint8_t>& bytes, bool closeAfter)
        {
            const int fd = connectTo (owner.getSocketFile());
            ASSERT_EQ (::send (fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), (ssize_t) bytes.size());

            if (closeAfter)
                ::shutdown (fd, SHUT_WR);

            ASSERT_TRUE (inbox.waitFor (inbox.refusals, ++refusals));

            // A refused peer gets no acknowledgement.
            std::uint8_t answer = 0;
            EXPECT_LE (::recv (fd, &answer, 1, 0), 0);
            ::close (fd);
        };

        sendRaw ({ 'H', 'T', 'T', 'P' }, false);
        sendRaw ({ 'Q', 'S', 'H', '1', 0xff, 0xff, 0xff, 0x7f }, false);
        sendRaw ({ 'Q', 'S', 'H', '1', 9, 0, 0, 0, '-' }, true);
        EXPECT_TRUE (inbox.refusals[2].contains ("closed the connection"));

        // A peer that sends half a message and waits is cut off after the time limit.
        {
            const int fd = connectTo (owner.getSocketFile());
            const std::uint8_t half[] = { 'Q', 'S', 'H' };
            ASSERT_EQ (::send (fd, half, sizeof (half), MSG_NOSIGNAL), 3);
            ASSERT_TRUE (inbox.waitFor (inbox.refusals, ++refusals));
            EXPECT_TRUE (inbox.refusals.getReference (refusals - 1).contains ("in time"));
            ::close (fd);
        }

        InstanceSocket peer (folder);
        EXPECT_TRUE (peer.send ("after them")) << peer.getLastError();
        ASSERT_TRUE (inbox.waitFor (inbox.messages, 1));
        EXPECT_EQ (inbox.messages[0], "after them");
        EXPECT_EQ (owner.getNumConnectionsRefused(), refusals);
    }

    TEST (InstanceSocket, AProcessOfAnotherUserIsRefusedEvenWhenItReachesTheSocket)
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to act as another user";

        const auto folder = pvl::test::makeTempFolder ("uid").getChildFile ("run");
        InstanceSocket owner (folder);
        Inbox inbox;
        ASSERT_EQ (owner.claim(), Claim::owner);
        inbox.listenOn (owner);

        // Opened up by hand, as a careless setup might: the credentials check still holds.
        for (auto f = owner.getSocketFile(); f != folder.getParentDirectory(); f = f.getParentDirectory())
            ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), f.isDirectory() ? 0777 : 0666), 0);

        for (auto f = folder.getParentDirectory(); f != pvl::test::getTestHome().getParentDirectory(); f = f.getParentDirectory())
            ASSERT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0755), 0);

        const auto pid = ::fork();
        ASSERT_GE (pid, 0);

        if (pid == 0)
        {
            // The child becomes "nobody" and tries to end the instance.
            if (::setgid (65534) != 0 || ::setuid (65534) != 0)
                ::_exit (3);

            InstanceSocket stranger (folder);
            ::_exit (stranger.send ("-r", 5000) ? 0 : 1);
        }

        int status = 0;
        ASSERT_EQ (::waitpid (pid, &status, 0), pid);
        ASSERT_TRUE (WIFEXITED (status));
        EXPECT_EQ (WEXITSTATUS (status), 1) << "the stranger's command line was acknowledged";

        ASSERT_TRUE (inbox.waitFor (inbox.refusals, 1));
        EXPECT_TRUE (inbox.refusals[0].contains ("user 65534")) << inbox.refusals[0];
        EXPECT_TRUE (inbox.messages.isEmpty());
    }
}
