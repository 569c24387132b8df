#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <thread>

#include <sys/types.h>

namespace plat
{
    /** The per-user rendezvous of the program's instances: one Unix socket in a folder that only
        the user can enter. The process bound to it is the running instance; a later start finds
        it there and hands its command line over instead of starting a second instance.

        Binding is the lock. A socket file that nobody listens on any more (its owner died) is
        stale and is replaced; the check and the replacement run under an advisory lock on a file
        beside it, so two starts never both take it. The folder ($XDG_RUNTIME_DIR, else the
        program's private cache folder) is made or narrowed to mode 0700, the socket gets 0600,
        and both are checked with lstat: what is not a folder or socket of this user is refused,
        and the caller then runs alone.

        The owner listens on a thread of its own. Only peers of the same user (SO_PEERCRED) are
        read; each connection carries one HandOverMessage, read within a time limit and a size
        cap, answered with one byte of acknowledgement and then handed to the callback on the
        listening thread. Connections that send nothing (another start's probe) are dropped
        quietly.
    */
    class InstanceSocket final
    {
    public:
        /** What claim() found. */
        enum class Claim
        {
            owner,          ///< this object is bound: this process is the instance
            otherRunning,   ///< another process listens on the socket
            unavailable     ///< no safe socket could be had: see getLastError()
        };

        /** Told each complete message, on the listening thread. */
        using MessageCallback = std::function<void (const juce::String& text)>;

        /** Told each connection that was refused and why, on the listening thread. */
        using RefusalCallback = std::function<void (const juce::String& reason)>;

        static constexpr const char* folderName = "Quendra Sarn";
        static constexpr const char* socketName = "instance.sock";
        static constexpr const char* lockName = "instance.lock";

        /** How long a connection may take to deliver its message. */
        static constexpr int messageTimeoutMs = 2000;

        /** How long claim() waits for another start that is claiming at the same moment. */
        static constexpr int lockTimeoutMs = 5000;

        /** Uses the given folder for the socket and the lock file. */
        explicit InstanceSocket (const juce::File& folder);

        /** Stops listening and removes the socket file when this object is bound to it. */
        ~InstanceSocket();

        /** The folder of the user's socket: "Quendra Sarn" in $XDG_RUNTIME_DIR when that is an
            absolute path to a folder of this user that no one else may write to, else the
            program's private cache folder. */
        static juce::File getDefaultFolder();

        //==============================================================================
        /** Binds the socket, replacing a stale one, or finds the instance that owns it. */
        Claim claim();

        /** Calls claim() until it makes this object the owner or the time is up; for a start
            that has told the running instance to end. */
        Claim claimWhenFree (int timeoutMs);

        /** Starts the listening thread; only for the owner. */
        bool startListening (MessageCallback onMessage, RefusalCallback onRefusal = {});

        /** Stops the listening thread (the socket stays bound). */
        void stopListening();

        /** Sends one message to the instance listening on the socket and waits for its
            acknowledgement; false with getLastError() set when it was not acknowledged in time. */
        bool send (const juce::String& text, int timeoutMs = messageTimeoutMs);

        /** True when this object is bound to the socket. */
        bool isOwner() const noexcept                       { return listenFd >= 0; }

        /** The socket's file. */
        juce::File getSocketFile() const                    { return folder.getChildFile (socketName); }

        /** Why the last operation failed. */
        const juce::String& getLastError() const noexcept   { return lastError; }

        /** The numbers of connections read and refused since listening started. */
        int getNumMessagesReceived() const noexcept         { return messagesReceived.load(); }
        int getNumConnectionsRefused() const noexcept       { return connectionsRefused.load(); }

    private:
        Claim claimUnderLock();
        bool checkFolder();
        void listen();
        void serve (int connection);
        Claim fail (const juce::String& reason);

        const juce::File folder;
        juce::String lastError;
        int listenFd = -1;
        int wakeFds[2] { -1, -1 };
        ino_t boundInode = 0;
        std::thread listener;
        std::atomic<bool> stopRequested { false };
        std::atomic<int> messagesReceived { 0 }, connectionsRefused { 0 };
        MessageCallback messageCallback;
        RefusalCallback refusalCallback;

        JUCE_DECLARE_NON_COPYABLE (InstanceSocket)
    };
}
