#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pvl::test
{
    /** A port on 127.0.0.1 that refuses connections at once: a socket is bound to it without
        listening, so no other socket, of this process or of a test running beside it, can take
        the port until it is released.
    */
    class RefusingPort
    {
    public:
        RefusingPort()
        {
            handle = ::socket (AF_INET, SOCK_STREAM, 0);

            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
            socklen_t length = sizeof (address);

            if (handle >= 0
                && ::bind (handle, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
                && ::getsockname (handle, reinterpret_cast<sockaddr*> (&address), &length) == 0)
                port = ntohs (address.sin_port);
        }

        ~RefusingPort()    { release(); }

        RefusingPort (const RefusingPort&) = delete;
        RefusingPort& operator= (const RefusingPort&) = delete;

        int getPort() const noexcept    { return port; }

        /** Frees the port, so that a server can start on it. */
        void release()
        {
            if (handle >= 0)
                ::close (handle);

            handle = -1;
        }

    private:
        int handle = -1;
        int port = 0;
    };

    /** A minimal HTTP server on 127.0.0.1 for tests: it answers GET requests from a table of paths
        (404 for the rest) and records the path of every request, so that tests of network code
        never leave the machine.
    */
    class LoopbackHttpServer
    {
    public:
        /** Listens on the given port, or on a free one. */
        explicit LoopbackHttpServer (int portToUse = 0)
        {
            listening = listener.createListener (portToUse, "127.0.0.1");
            port = listener.getBoundPort();
            serverThread = std::thread ([this] { serve(); });
        }

        ~LoopbackHttpServer()
        {
            stopping = true;
            serverThread.join();
            listener.close();
        }

        bool isListening() const noexcept    { return listening && port > 0; }

        /** "http://127.0.0.1:port", without a trailing slash. */
        juce::String getBaseUrl() const    { return getBaseUrlForPort (port); }

        /** Answers requests for a path with a status and a body. */
        void setResponse (const juce::String& path, int status, const juce::String& body)
        {
            const std::lock_guard<std::mutex> guard (lock);
            responses[path] = { status, body };
        }

        /** The paths asked for so far, in order. */
        juce::StringArray getRequestedPaths() const
        {
            const std::lock_guard<std::mutex> guard (lock);
            return requestedPaths;
        }

        static juce::String getBaseUrlForPort (int portNumber)    { return "http://127.0.0.1:" + juce::String (portNumber); }

    private:
        void serve()
        {
            while (! stopping)
            {
                if (listener.waitUntilReady (true, 20) != 1)
                    continue;

                std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
                if (client != nullptr)
                    answer (*client);
            }
        }

        void answer (juce::StreamingSocket& client)
        {
            juce::MemoryBlock request;
            char buffer[1024];

            while (! request.toString().contains ("\r\n\r\n") && request.getSize() < 65536)
            {
                if (client.waitUntilReady (true, 2000) != 1)
                    return;

                const int n = client.read (buffer, (int) sizeof (buffer), false);
                if (n <= 0)
                    return;

                request.append (buffer, (size_t) n);
            }

            const auto path = request.toString().fromFirstOccurrenceOf (" ", false, false)
                                                .upToFirstOccurrenceOf (" ", false, false);
            int status = 404;
            juce::String body = "not found";
            {
                const std::lock_guard<std::mutex> guard (lock);
                requestedPaths.add (path);

                if (auto it = responses.find (path); it != responses.end())
                    std::tie (status, body) = it->second;
            }

            juce::String reply;
            reply << "HTTP/1.1 " << status << (status == 200 ? " OK" : " Not Found") << "\r\n"
                  << "Content-Type: text/plain\r\n"
                  << "Content-Length: " << (int) body.getNumBytesAsUTF8() << "\r\n"
                  << "Connection: close\r\n\r\n"
                  << body;
            client.write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
        }

        juce::StreamingSocket listener;
        bool listening = false;
        int port = 0;
        std::atomic<bool> stopping { false };
        std::thread serverThread;

        mutable std::mutex lock;
        std::map<juce::String, std::pair<int, juce::String>> responses;
        juce::StringArray requestedPaths;
    };
}
