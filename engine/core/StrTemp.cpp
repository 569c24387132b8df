#include "engine/core/StrTemp.h"

#include <cstring>

namespace kvn
{
    StrTemp::StrTemp() noexcept
        : data (buffer)
    {
        buffer[0] = 0;
    }

    StrTemp::StrTemp (const StrTemp& other)
        : StrTemp()
    {
        copyFrom (other);
    }

    StrTemp::StrTemp (StrTemp&& other) noexcept
        : StrTemp()
    {
        moveFrom (other);
    }

    StrTemp& StrTemp::operator= (const StrTemp& other)
    {
        if (&other != this)
        {
            length = 0;
            copyFrom (other);
        }

        return *this;
    }

    StrTemp& StrTemp::operator= (StrTemp&& other) noexcept
    {
        if (&other != this)
        {
            release();
            moveFrom (other);
        }

        return *this;
    }

    StrTemp::~StrTemp()
    {
        release();
    }

    void StrTemp::release() noexcept
    {
        if (data != buffer)
            delete[] data;

        data = buffer;
        capacity = bufferSize;
        length = 0;
        buffer[0] = 0;
    }

    void StrTemp::copyFrom (const StrTemp& other)
    {
        reserve (other.length + 1);
        std::memcpy (data, other.data, (size_t) other.length + 1);
        length = other.length;
    }

    void StrTemp::moveFrom (StrTemp& other) noexcept
    {
        if (other.data != other.buffer)
        {
            data = other.data;
            capacity = other.capacity;
            length = other.length;
            other.data = other.buffer;
            other.capacity = bufferSize;
            other.length = 0;
            other.buffer[0] = 0;
        }
        else
        {
            std::memcpy (buffer, other.buffer, (size_t) other.length + 1);
            length = other.length;
        }
    }

    void StrTemp::reserve (int n)
    {
        if (n <= capacity)
            return;

        auto* block = new char[(size_t) n];
        std::memcpy (block, data, (size_t) length + 1);

        if (data != buffer)
            delete[] data;

        data = block;
        capacity = n;
    }

    void StrTemp::append (char c)
    {
        if (capacity < length + 2)
            reserve (2 * (length + 2));

        data[length++] = c;
        data[length] = 0;
    }
}
