#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace plat
{
    /** The one message that a second start of the program sends to the running instance: its
        command line, framed so that the reader knows where it ends and can refuse anything
        else.

        On the wire a message is the four bytes "QSH1", the length of the text in bytes (four
        bytes, least significant first) and the text in UTF-8. The reader takes the bytes in
        pieces of any size as they arrive; it refuses a wrong opening, a length above the cap,
        a text that is not valid UTF-8 or holds a zero byte, and bytes after the end. It never
        keeps more than the cap, whatever a peer sends.
    */
    class HandOverMessage final
    {
    public:
        /** The largest text accepted, in bytes: far above any real command line. */
        static constexpr std::uint32_t maxTextBytes = 64 * 1024;

        /** The size of the opening and the length field. */
        static constexpr size_t headerSize = 8;

        /** The bytes of a message carrying the text; empty when the text is over the cap. */
        static juce::MemoryBlock encode (const juce::String& text);

        //==============================================================================
        /** Reads one message from the bytes of a connection. */
        class Reader final
        {
        public:
            enum class State
            {
                reading,    ///< more bytes are needed
                complete,   ///< the message is whole: getText() holds it
                failed      ///< the bytes are not a message: getError() says why
            };

            /** Takes the next bytes; answers the state after them. Bytes given once the reader
                is complete fail it (a peer sends one message per connection). */
            State feed (const void* data, size_t numBytes);

            /** The reader's state. */
            State getState() const noexcept                     { return state; }

            /** True once the message is whole. */
            bool isComplete() const noexcept                    { return state == State::complete; }

            /** The bytes taken so far; none means that the peer sent nothing at all. */
            size_t getNumBytesReceived() const noexcept         { return received; }

            /** The message's text once complete, else empty. */
            const juce::String& getText() const noexcept        { return text; }

            /** Why the bytes were refused. */
            const juce::String& getError() const noexcept       { return error; }

        private:
            State fail (const juce::String& reason);

            State state = State::reading;
            std::uint8_t header[headerSize] {};
            std::uint32_t textLength = 0;
            size_t received = 0;
            juce::MemoryBlock body;
            juce::String text, error;
        };

    private:
        HandOverMessage() = delete;
    };
}
