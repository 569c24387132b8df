#pragma once

#include <cstdint>

namespace kvn
{
    /** The text returned by the stream text readers: a 1024-byte inline buffer that grows to the
        heap only for longer texts, so reading tokens and lines costs no allocation.
    */
    class StrTemp
    {
    public:
        /** Creates an empty text on the inline buffer. */
        StrTemp() noexcept;

        StrTemp (const StrTemp& other);
        StrTemp (StrTemp&& other) noexcept;
        StrTemp& operator= (const StrTemp& other);
        StrTemp& operator= (StrTemp&& other) noexcept;

        /** Frees the heap block, if any. */
        ~StrTemp();

        /** Appends one byte; when full, the storage grows to twice the needed size. */
        void append (char c);

        /** Makes room for at least n bytes (terminator included) without changing the text. */
        void reserve (int n);

        /** Sets the length; the bytes must have been written through getData() first. */
        void setLength (int n) noexcept     { length = n; data[n] = 0; }

        /** The text, zero-terminated. */
        const char* get() const noexcept    { return data; }

        /** The storage, for readers that fill it directly (getCapacity() bytes). */
        char* getData() noexcept            { return data; }

        /** Number of bytes, without the terminating zero. */
        int size() const noexcept           { return length; }

        /** Bytes available in the current storage. */
        int getCapacity() const noexcept    { return capacity; }

        /** True while the text lives in the inline buffer. */
        bool isInline() const noexcept      { return data == buffer; }

        /** Size of the inline buffer. */
        static constexpr int bufferSize = 1024;

    private:
        void copyFrom (const StrTemp& other);
        void moveFrom (StrTemp& other) noexcept;
        void release() noexcept;

        std::int32_t length = 0;
        std::int32_t capacity = bufferSize;
        char* data;
        char buffer[bufferSize];
    };
}
