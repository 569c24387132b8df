#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>

#if defined (__GNUC__)
 #define KVN_PRINTF_FORMAT(formatIndex, firstArgIndex) __attribute__ ((format (printf, formatIndex, firstArgIndex)))
#else
 #define KVN_PRINTF_FORMAT(formatIndex, firstArgIndex)
#endif

namespace kvn
{
    /** The engine's byte string: UTF-8 text by convention, always zero-terminated.

        Texts of up to 3 bytes live inline; longer ones go to a heap block that the string owns
        (the top bit of the capacity says so). Derived classes (StrStack) may lend a larger
        buffer of their own, which the string never frees. Assignment sizes the storage exactly,
        appending doubles it, so building a text one character at a time stays cheap.

        A string belongs to one thread at a time; nothing here locks.
    */
    class Str
    {
    public:
        /** Creates an empty string on its inline storage. */
        Str() noexcept;

        /** Copies a zero-terminated text; null gives the empty string. */
        Str (const char* s);

        /** Copies another string. */
        Str (const Str& s);

        /** Takes over the heap block of another string, or copies its text when it has none. */
        Str (Str&& s) noexcept;

        /** Frees the heap block, if the string owns one. */
        ~Str();

        //==============================================================================
        /** Replaces the text; assigning the string's own data does nothing, null empties it. */
        Str& operator= (const char* s);

        /** Replaces the text by a copy of another string's. */
        Str& operator= (const Str& s);

        /** Takes over the heap block of another string, or copies its text when it has none. */
        Str& operator= (Str&& s) noexcept;

        /** Replaces the text by n bytes of s (s may point into this string); returns the data. */
        char* copy (const char* s, int n);

        /** Replaces the text by n bytes of s, or all of it when n is -1; returns the data. */
        char* copy (const Str& s, int n = -1);

        /** Frees the heap block and goes back to the empty inline storage. */
        void clear() noexcept;

        /** Empties the text but keeps the storage for reuse. */
        void setEmpty() noexcept           { length = 0; data[0] = 0; }

        //==============================================================================
        /** Inserts n bytes of s at pos; returns the new length. */
        int insert (int pos, const char* s, int n);

        /** Inserts one byte at pos. */
        void insertChar (int pos, char c);

        /** Appends n bytes of s, or the whole zero-terminated text when n is -1; null appends nothing. */
        void append (const char* s, int n = -1)
        {
            if (s != nullptr)
                appendBytes (s, n < 0 ? (int) std::strlen (s) : n);
        }

        /** Appends another string. */
        void append (const Str& s)         { appendBytes (s.data, s.length); }

        /** Appends one byte. */
        void append (char c)
        {
            if (length + 1 < getCapacity())
            {
                data[length] = c;
                data[++length] = 0;
            }
            else
            {
                insertChar (length, c);
            }
        }

        Str& operator+= (const char* s)    { append (s); return *this; }
        Str& operator+= (const Str& s)     { append (s); return *this; }
        Str& operator+= (char c)           { append (c); return *this; }

        /** Removes n bytes starting at pos. */
        void remove (int pos, int n);

        /** Removes the last byte; the string must not be empty. */
        void removeLast() noexcept         { data[--length] = 0; }

        //==============================================================================
        /** Index of the first byte equal to c, or -1. */
        int find (char c) const noexcept;

        /** Index of the last byte equal to c, or -1. */
        int rfind (char c) const noexcept;

        /** First index at which the whole of s stands in the text, or -1 (null gives -1). */
        int find (const char* s) const noexcept;

        /** Last index at which the whole of s stands in the text, or -1 (null gives -1). */
        int rfind (const char* s) const noexcept;

        /** Raises 'a'-'z' in place. */
        void upper() noexcept;

        /** Lowers 'A'-'Z' in place. */
        void lower() noexcept;

        //==============================================================================
        /** Replaces the text by the formatted text (the engine's printf rules, see Format.h). */
        void vprintf (const char* format, va_list args);

        /** Replaces the text by the formatted text. */
        void printf (const char* format, ...) KVN_PRINTF_FORMAT (2, 3);

        //==============================================================================
        /** The text, zero-terminated. */
        const char* get() const noexcept   { return data; }

        /** The text, writable; at most size() bytes may change. */
        char* getData() noexcept           { return data; }

        /** Number of bytes, without the terminating zero. */
        int size() const noexcept          { return length; }

        /** True when the text is empty. */
        bool isEmpty() const noexcept      { return length == 0; }

        /** Bytes available in the current storage, terminator included. */
        int getCapacity() const noexcept   { return (int) (capacity & ~heapBit); }

        /** True when the text lives in a heap block owned by this string. */
        bool isOnHeap() const noexcept     { return (capacity & heapBit) != 0; }

        char operator[] (int i) const noexcept   { return data[i]; }
        char& operator[] (int i) noexcept        { return data[i]; }

        /** Bytes a Str keeps inline, terminator included. */
        static constexpr int inlineSize = 4;

    protected:
        /** For derived classes that lend their own buffer of the given size. */
        Str (char* buffer, int bufferSize) noexcept;

        /** Moves s into this string: its heap block is taken over, otherwise its text copied. */
        void takeFrom (Str& s) noexcept;

    private:
        static constexpr std::uint32_t heapBit = 0x80000000u;

        // Appending is the hot path of text building: the common case, room left, stays inline.
        void appendBytes (const char* s, int n)
        {
            if (n > 0 && length + n < getCapacity())
            {
                std::memmove (data + length, s, (size_t) n);
                length += n;
                data[length] = 0;
            }
            else
            {
                insert (length, s, n);
            }
        }

        void replaceStorage (char* block, int blockSize) noexcept;

        std::int32_t length = 0;
        std::uint32_t capacity = inlineSize;
        char* data;
        char stack[inlineSize] = {};
    };

    //==============================================================================
    /** Orders two strings by their bytes as unsigned values (as strcmp does); <0, 0 or >0. */
    inline int compare (const Str& a, const Str& b) noexcept
    {
        const int common = a.size() < b.size() ? a.size() : b.size();
        const int c = std::memcmp (a.get(), b.get(), (size_t) common);
        return c != 0 ? c : a.size() - b.size();
    }

    inline bool operator== (const Str& a, const Str& b) noexcept
    {
        return a.size() == b.size() && std::memcmp (a.get(), b.get(), (size_t) a.size()) == 0;
    }

    inline bool operator!= (const Str& a, const Str& b) noexcept  { return ! (a == b); }
    inline bool operator<  (const Str& a, const Str& b) noexcept  { return compare (a, b) < 0; }
    inline bool operator<= (const Str& a, const Str& b) noexcept  { return compare (a, b) <= 0; }
    inline bool operator>  (const Str& a, const Str& b) noexcept  { return compare (a, b) > 0; }
    inline bool operator>= (const Str& a, const Str& b) noexcept  { return compare (a, b) >= 0; }

    // With a zero-terminated text; a null text makes each of these false.
    bool operator== (const Str& a, const char* b) noexcept;
    bool operator!= (const Str& a, const char* b) noexcept;
    bool operator!= (const char* a, const Str& b) noexcept;
    bool operator<  (const char* a, const Str& b) noexcept;
}
