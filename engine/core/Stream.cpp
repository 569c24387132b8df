#include "engine/core/Stream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace kvn
{
    namespace
    {
        constexpr const char* readStringError = "Stream::readString(): can't read string\n";
        constexpr int copyChunkSize = 65536;

        bool isWhitespace (int c) noexcept   { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0; }

        template <typename T>
        T reverseBytes (T value) noexcept
        {
            unsigned char bytes[sizeof (T)];
            std::memcpy (bytes, &value, sizeof (T));

            for (std::size_t i = 0; i < sizeof (T) / 2; ++i)
            {
                const unsigned char b = bytes[i];
                bytes[i] = bytes[sizeof (T) - 1 - i];
                bytes[sizeof (T) - 1 - i] = b;
            }

            std::memcpy (&value, bytes, sizeof (T));
            return value;
        }

        // Stored order to host order and back.
        template <typename T>
        T fromStored (T value, bool bigEndian) noexcept
        {
            const bool hostIsBig = std::endian::native == std::endian::big;
            return bigEndian != hostIsBig ? reverseBytes (value) : value;
        }
    }

    template <typename T>
    T Stream_t::readValue (bool bigEndian)
    {
        T value {};
        read (&value, sizeof (T), 1);
        return fromStored (value, bigEndian);
    }

    template <typename T>
    int Stream_t::writeValue (T value, bool bigEndian)
    {
        const T stored = fromStored (value, bigEndian);
        return write (&stored, sizeof (T), 1) == 1 ? 1 : 0;
    }

    template <typename T>
    int Stream_t::readArray (T* values, int count, bool bigEndian)
    {
        if (count < 0)
            return 0;

        if (read (values, sizeof (T), (std::size_t) count) != (std::size_t) count)
            return 0;

        if (bigEndian != (std::endian::native == std::endian::big))
            for (int i = 0; i < count; ++i)
                values[i] = reverseBytes (values[i]);

        return 1;
    }

    template <typename T>
    int Stream_t::writeArray (const T* values, int count)
    {
        if (count < 0)
            return 0;

        if constexpr (std::endian::native == std::endian::little)
        {
            return write (values, sizeof (T), (std::size_t) count) == (std::size_t) count ? 1 : 0;
        }
        else
        {
            for (int i = 0; i < count; ++i)
                if (writeValue (values[i], false) == 0)
                    return 0;

            return 1;
        }
    }

    std::int8_t Stream_t::readChar()        { return readValue<std::int8_t> (false); }
    std::int16_t Stream_t::readShort()      { return readValue<std::int16_t> (false); }
    std::int32_t Stream_t::readInt()        { return readValue<std::int32_t> (false); }
    std::int64_t Stream_t::readLong()       { return readValue<std::int64_t> (false); }
    float Stream_t::readFloat()             { return readValue<float> (false); }
    double Stream_t::readDouble()           { return readValue<double> (false); }
    std::int16_t Stream_t::readShortBig()   { return readValue<std::int16_t> (true); }
    std::int32_t Stream_t::readIntBig()     { return readValue<std::int32_t> (true); }

    int Stream_t::writeChar (std::int8_t value)        { return writeValue (value, false); }
    int Stream_t::writeShort (std::int16_t value)      { return writeValue (value, false); }
    int Stream_t::writeInt (std::int32_t value)        { return writeValue (value, false); }
    int Stream_t::writeLong (std::int64_t value)       { return writeValue (value, false); }
    int Stream_t::writeFloat (float value)             { return writeValue (value, false); }
    int Stream_t::writeDouble (double value)           { return writeValue (value, false); }
    int Stream_t::writeShortBig (std::int16_t value)   { return writeValue (value, true); }
    int Stream_t::writeIntBig (std::int32_t value)     { return writeValue (value, true); }

    int Stream_t::readShortArray (std::int16_t* values, int count)     { return readArray (values, count, false); }
    int Stream_t::readIntArray (std::int32_t* values, int count)       { return readArray (values, count, false); }
    int Stream_t::readLongArray (std::int64_t* values, int count)      { return readArray (values, count, false); }
    int Stream_t::readFloatArray (float* values, int count)            { return readArray (values, count, false); }
    int Stream_t::readShortArrayBig (std::int16_t* values, int count)  { return readArray (values, count, true); }
    int Stream_t::readIntArrayBig (std::int32_t* values, int count)    { return readArray (values, count, true); }

    int Stream_t::writeShortArray (const std::int16_t* values, int count)  { return writeArray (values, count); }
    int Stream_t::writeIntArray (const std::int32_t* values, int count)    { return writeArray (values, count); }
    int Stream_t::writeLongArray (const std::int64_t* values, int count)   { return writeArray (values, count); }
    int Stream_t::writeFloatArray (const float* values, int count)         { return writeArray (values, count); }

    //==============================================================================
    int Stream_t::readByte()
    {
        unsigned char c;
        return read (&c, 1, 1) == 1 ? c : -1;
    }

    int Stream_t::writeString (const char* text)
    {
        if (text == nullptr)
            text = "";

        const auto count = (std::int32_t) std::strlen (text) + 1;
        return writeInt (count) != 0 && write (text, 1, (std::size_t) count) == (std::size_t) count ? 1 : 0;
    }

    StrTemp Stream_t::readString()
    {
        std::int32_t count = 0;

        if (read (&count, sizeof (count), 1) != 1)
            throw readStringError;

        count = fromStored (count, false);

        if (count < 1 || count > maxStringRecordSize)
            throw readStringError;

        // Read in growing pieces, so that a count which promises more than the stream holds
        // costs no more memory than the bytes that are really there.
        StrTemp text;
        int done = 0;

        while (done < count)
        {
            const int piece = std::min (count - done, std::max (StrTemp::bufferSize, done));
            text.reserve (done + piece + 1);

            if (read (text.getData() + done, 1, (std::size_t) piece) != (std::size_t) piece)
                throw readStringError;

            done += piece;
            text.setLength (done);
        }

        if (text.getData()[count - 1] != 0)
            throw readStringError;

        text.setLength (count - 1);
        return text;
    }

    int Stream_t::puts (const char* text)
    {
        if (text == nullptr)
            return 1;

        const auto n = std::strlen (text);
        return write (text, 1, n) == n ? 1 : 0;
    }

    StrTemp Stream_t::readToken()
    {
        StrTemp token;
        int c;

        do
            c = readByte();
        while (c >= 0 && isWhitespace (c));

        if (c < 0)
            return token;

        if (c == '"')
        {
            int previous = 0;

            while ((c = readByte()) >= 0 && ! (c == '"' && previous != '\\'))
            {
                token.append ((char) c);
                previous = c;
            }

            return token;
        }

        do
            token.append ((char) c);
        while ((c = readByte()) >= 0 && ! isWhitespace (c));

        return token;
    }

    int Stream_t::readToken (char* buffer)
    {
        const StrTemp token = readToken();
        const int n = std::min (token.size(), lineBufferSize - 1);
        std::memcpy (buffer, token.get(), (std::size_t) n);
        buffer[n] = 0;
        return n;
    }

    StrTemp Stream_t::readLine()
    {
        StrTemp line;
        int c;

        while ((c = readByte()) >= 0)
        {
            if (c == '\r')
                continue;

            line.append ((char) c);

            if (c == '\n')
                break;
        }

        return line;
    }

    int Stream_t::readLine (char* buffer)
    {
        int n = 0, c;

        while (n < lineBufferSize - 1 && (c = readByte()) >= 0)
        {
            if (c == '\r')
                continue;

            buffer[n++] = (char) c;

            if (c == '\n')
                break;
        }

        buffer[n] = 0;
        return n;
    }

    StrTemp Stream_t::gets()
    {
        StrTemp text;
        int length = 0;

        for (;;)
        {
            const int room = std::max (StrTemp::bufferSize, length);
            text.reserve (length + room + 1);
            const auto got = (int) read (text.getData() + length, 1, (std::size_t) room);
            length += got;
            text.setLength (length);

            if (got < room)
                break;
        }

        return text;
    }

    int Stream_t::readStream (Stream_t& dest, int size)
    {
        return dest.writeStream (*this, size);
    }

    int Stream_t::writeStream (Stream_t& source, int size)
    {
        if (size <= 0)
            return 0;

        const int chunk = std::min (size, copyChunkSize);
        std::unique_ptr<unsigned char[]> block (new unsigned char[(std::size_t) chunk]);
        int total = 0;

        while (total < size)
        {
            const int want = std::min (chunk, size - total);
            const auto got = (int) source.read (block.get(), 1, (std::size_t) want);

            if (got > 0)
                write (block.get(), 1, (std::size_t) got);

            total += got;

            if (got < want)
                break;
        }

        return total;
    }
}
