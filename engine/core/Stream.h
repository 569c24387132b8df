#pragma once

#include "engine/core/StrTemp.h"

#include <cstddef>
#include <cstdint>

namespace kvn
{
    /** The engine's byte stream: loaders and savers of every engine file, the script compiler's
        cache and the script classes Stream, File and Buffer read and write through it.

        Numbers are stored little-endian (the "Big" forms big-endian), floats as IEEE 754.
        A string record is its byte count (strlen + 1, 32 bits) followed by the text and its
        zero byte. Readers of outside data get 0, a short count or an empty text on failure;
        readString() alone throws, its message as a zero-terminated string.

        A stream is used by one thread at a time.
    */
    class Stream_t
    {
    public:
        virtual ~Stream_t() = default;

        /** True while the stream can be read or written. */
        virtual int isOpened() = 0;

        /** Reads up to count items of size bytes; returns the number of whole items read. */
        virtual std::size_t read (void* ptr, std::size_t size, std::size_t count) = 0;

        /** Writes count items of size bytes; returns the number of items written. */
        virtual std::size_t write (const void* ptr, std::size_t size, std::size_t count) = 0;

        //==============================================================================
        // Single values: a short stream gives 0; writers return 1 when the value was written.
        std::int8_t readChar();
        std::int16_t readShort();
        std::int32_t readInt();
        std::int64_t readLong();
        float readFloat();
        double readDouble();
        std::int16_t readShortBig();
        std::int32_t readIntBig();

        int writeChar (std::int8_t value);
        int writeShort (std::int16_t value);
        int writeInt (std::int32_t value);
        int writeLong (std::int64_t value);
        int writeFloat (float value);
        int writeDouble (double value);
        int writeShortBig (std::int16_t value);
        int writeIntBig (std::int32_t value);

        // Arrays: 1 when all count items were read or written.
        int readShortArray (std::int16_t* values, int count);
        int readIntArray (std::int32_t* values, int count);
        int readLongArray (std::int64_t* values, int count);
        int readFloatArray (float* values, int count);
        int readShortArrayBig (std::int16_t* values, int count);
        int readIntArrayBig (std::int32_t* values, int count);

        int writeShortArray (const std::int16_t* values, int count);
        int writeIntArray (const std::int32_t* values, int count);
        int writeLongArray (const std::int64_t* values, int count);
        int writeFloatArray (const float* values, int count);

        //==============================================================================
        /** Writes a string record; 1 when it was written whole. */
        int writeString (const char* text);

        /** Reads a string record. A count below 1 or above maxStringRecordSize, a short record or
            a last byte that is not zero throw "Stream::readString(): can't read string\n". */
        StrTemp readString();

        /** Writes the text without its zero byte; 1 when all of it was written. */
        int puts (const char* text);

        /** Skips whitespace and reads one word, or a double-quoted text (quotes dropped,
            backslashes kept, a quote after a backslash does not end it). */
        StrTemp readToken();

        /** The same into a 1024-byte buffer (at most 1023 characters kept); returns the length. */
        int readToken (char* buffer);

        /** Reads up to and including the next newline; carriage returns are dropped. */
        StrTemp readLine();

        /** The same into a 1024-byte buffer, at most 1023 characters; returns the length. */
        int readLine (char* buffer);

        /** Reads everything up to the end of the stream. */
        StrTemp gets();

        /** Copies up to size bytes from this stream to dest; returns the number read. */
        int readStream (Stream_t& dest, int size);

        /** Copies up to size bytes from source to this stream; returns the number read. */
        int writeStream (Stream_t& source, int size);

        /** Largest string record readString() accepts. */
        static constexpr int maxStringRecordSize = 64 * 1024 * 1024;

        /** Size of the caller buffers of readToken and readLine. */
        static constexpr int lineBufferSize = 1024;

    private:
        template <typename T> T readValue (bool bigEndian);
        template <typename T> int writeValue (T value, bool bigEndian);
        template <typename T> int readArray (T* values, int count, bool bigEndian);
        template <typename T> int writeArray (const T* values, int count);
        int readByte();
    };
}
