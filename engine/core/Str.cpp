#include "engine/core/Str.h"

#include <cstring>

namespace kvn
{
    Str::Str() noexcept
        : data (stack)
    {
    }

    Str::Str (char* buffer, int bufferSize) noexcept
        : capacity ((std::uint32_t) bufferSize), data (buffer)
    {
        data[0] = 0;
    }

    Str::Str (const char* s)
        : data (stack)
    {
        if (s != nullptr)
            copy (s, (int) std::strlen (s));
    }

    Str::Str (const Str& s)
        : data (stack)
    {
        copy (s.data, s.length);
    }

    Str::Str (Str&& s) noexcept
        : data (stack)
    {
        takeFrom (s);
    }

    Str::~Str()
    {
        if (isOnHeap())
            delete[] data;
    }

    Str& Str::operator= (const char* s)
    {
        if (s == data)
            return *this;

        if (s == nullptr)
            setEmpty();
        else
            copy (s, (int) std::strlen (s));

        return *this;
    }

    Str& Str::operator= (const Str& s)
    {
        if (&s != this)
            copy (s.data, s.length);

        return *this;
    }

    Str& Str::operator= (Str&& s) noexcept
    {
        if (&s != this)
            takeFrom (s);

        return *this;
    }

    void Str::takeFrom (Str& s) noexcept
    {
        if (s.isOnHeap())
        {
            replaceStorage (s.data, s.getCapacity());
            length = s.length;
            s.length = 0;
            s.capacity = inlineSize;
            s.data = s.stack;
            s.stack[0] = 0;
            return;
        }

        if (s.length < getCapacity())
        {
            std::memcpy (data, s.data, (size_t) s.length + 1);
            length = s.length;
            return;
        }

        // The source's text sits in a lent buffer larger than ours: this one allocation is
        // unavoidable and, unlike the rest of a move, may throw; treat that as fatal.
        copy (s.data, s.length);
    }

    void Str::replaceStorage (char* block, int blockSize) noexcept
    {
        if (isOnHeap())
            delete[] data;

        data = block;
        capacity = (std::uint32_t) blockSize | heapBit;
    }

    char* Str::copy (const char* s, int n)
    {
        if (n < getCapacity())
        {
            std::memmove (data, s, (size_t) n);
        }
        else
        {
            auto* block = new char[(size_t) n + 1];
            std::memcpy (block, s, (size_t) n);
            replaceStorage (block, n + 1);
        }

        length = n;
        data[n] = 0;
        return data;
    }

    char* Str::copy (const Str& s, int n)
    {
        return copy (s.data, n < 0 ? s.length : n);
    }

    void Str::clear() noexcept
    {
        if (isOnHeap())
            delete[] data;

        length = 0;
        capacity = inlineSize;
        data = stack;
        stack[0] = 0;
    }

    int Str::insert (int pos, const char* s, int n)
    {
        if (n <= 0)
            return length;

        const int newLength = length + n;

        if (newLength < getCapacity())
        {
            // A source inside our own text would move under our feet: take it aside first.
            if (s >= data && s < data + length)
            {
                Str aside;
                aside.copy (s, n);
                return insert (pos, aside.data, n);
            }

            std::memmove (data + pos + n, data + pos, (size_t) (length - pos));
            std::memcpy (data + pos, s, (size_t) n);
        }
        else
        {
            const int blockSize = 2 * newLength + 1;
            auto* block = new char[(size_t) blockSize];
            std::memcpy (block, data, (size_t) pos);
            std::memcpy (block + pos, s, (size_t) n);
            std::memcpy (block + pos + n, data + pos, (size_t) (length - pos));
            replaceStorage (block, blockSize);
        }

        length = newLength;
        data[length] = 0;
        return length;
    }

    void Str::insertChar (int pos, char c)
    {
        if (length + 1 < getCapacity())
        {
            std::memmove (data + pos + 1, data + pos, (size_t) (length - pos));
            data[pos] = c;
        }
        else
        {
            const int blockSize = 2 * (length + 1) + 1;
            auto* block = new char[(size_t) blockSize];
            std::memcpy (block, data, (size_t) pos);
            block[pos] = c;
            std::memcpy (block + pos + 1, data + pos, (size_t) (length - pos));
            replaceStorage (block, blockSize);
        }

        ++length;
        data[length] = 0;
    }

    void Str::remove (int pos, int n)
    {
        std::memmove (data + pos, data + pos + n, (size_t) (length - pos - n) + 1);
        length -= n;
    }

    int Str::find (char c) const noexcept
    {
        for (int i = 0; i < length; ++i)
            if (data[i] == c)
                return i;

        return -1;
    }

    int Str::rfind (char c) const noexcept
    {
        for (int i = length - 1; i >= 0; --i)
            if (data[i] == c)
                return i;

        return -1;
    }

    int Str::find (const char* s) const noexcept
    {
        if (s == nullptr)
            return -1;

        const auto n = std::strlen (s);

        for (int i = 0; i < length; ++i)
            if (std::strncmp (data + i, s, n) == 0)
                return i;

        return -1;
    }

    int Str::rfind (const char* s) const noexcept
    {
        if (s == nullptr)
            return -1;

        const auto n = std::strlen (s);

        for (int i = length - 1; i >= 0; --i)
            if (std::strncmp (data + i, s, n) == 0)
                return i;

        return -1;
    }

    void Str::upper() noexcept
    {
        for (int i = 0; i < length; ++i)
            if (data[i] >= 'a' && data[i] <= 'z')
                data[i] = (char) (data[i] - 'a' + 'A');
    }

    void Str::lower() noexcept
    {
        for (int i = 0; i < length; ++i)
            if (data[i] >= 'A' && data[i] <= 'Z')
                data[i] = (char) (data[i] - 'A' + 'a');
    }

    void Str::printf (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        vprintf (format, args);
        va_end (args);
    }

    //==============================================================================
    bool operator== (const Str& a, const char* b) noexcept  { return b != nullptr && std::strcmp (a.get(), b) == 0; }
    bool operator!= (const Str& a, const char* b) noexcept  { return b != nullptr && std::strcmp (a.get(), b) != 0; }
    bool operator!= (const char* a, const Str& b) noexcept  { return a != nullptr && std::strcmp (a, b.get()) != 0; }
    bool operator<  (const char* a, const Str& b) noexcept  { return a != nullptr && std::strcmp (a, b.get()) < 0; }
}
