#pragma once

#include "engine/core/ZeroPages.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace kvn
{
    /** Says that a type's values may be moved to another address as their bytes (no pointers into
        themselves, nothing that knows their address) and that its default value is all zero
        bytes. A type that specializes it to true gets its vector storage zero-filled by the
        allocator and its elements moved over as bytes when the storage grows.
    */
    template <typename T>
    struct VectorRelocates : std::false_type {};

    /** The engine's growable array.

        The capacity's top bit says whether the storage belongs to the vector; storage without it
        (the inline array of a VectorStack) is never freed, and the first growth beyond it moves
        the elements to owned heap storage. reserve() and resize() size exactly, append() doubles
        (2 x (length + 1) at each growth), so appending one element at a time stays cheap.

        Element types with constructors get fully constructed arrays of the whole capacity, and
        their live elements are moved over by assignment on growth; plain types are copied as
        bytes. Types marked by VectorRelocates get zero-filled storage (ZeroPages) that grows as a
        block: the slots past the length become default values and the bytes move, or stay where
        they are when the block is remapped in place.

        Index is the width of the length: 32 bits for Vector, 16 bits for VectorShort (at most
        32767 elements). A vector belongs to one thread at a time; nothing here locks.
    */
    template <typename T, typename Index = std::int32_t>
    class Vector
    {
    public:
        using Capacity = std::make_unsigned_t<Index>;

        /** Creates an empty vector with no storage. */
        Vector() noexcept = default;

        /** Copies another vector's elements into storage of exactly their count. */
        Vector (const Vector& v)        { *this = v; }

        /** Takes over another vector's owned storage, or copies its elements when it has none. */
        Vector (Vector&& v)             { takeFrom (v); }

        /** Frees owned storage with its elements. */
        ~Vector()                       { destroy(); }

        /** Copies another vector's elements; nothing for self-assignment. */
        Vector& operator= (const Vector& v)
        {
            if (&v == this)
                return *this;

            reserve (v.length);

            for (Index i = 0; i < v.length; ++i)
                data[i] = v.data[i];

            length = v.length;
            return *this;
        }

        /** Takes over another vector's owned storage, or copies its elements when it has none. */
        Vector& operator= (Vector&& v)
        {
            if (&v != this)
            {
                destroy();
                takeFrom (v);
            }

            return *this;
        }

        //==============================================================================
        /** Makes room for exactly n elements when there is less. */
        void reserve (int n)            { if (getCapacity() < n) reallocate (n); }

        /** Makes room for 2n elements when there is less than n. */
        void grow (int n)
        {
            if (getCapacity() < n)
                reallocate (n > maxCapacity ? n : clampCapacity (2 * (std::int64_t) n));
        }

        /** Sizes the storage exactly for n elements and sets the length; plain new elements are not initialised. */
        void resize (int n)
        {
            reserve (n);

            if constexpr (! isPlain)
                for (int i = length; i < n; ++i)
                    data[i] = T();

            length = (Index) n;
        }

        /** Appends one element (which may be one of this vector's own). */
        void append (const T& x)
        {
            if (getCapacity() < length + 1)
            {
                T aside (x);
                grow (length + 1);
                data[length++] = std::move (aside);
                return;
            }

            data[length++] = x;
        }

        /** Appends one element, moving it. */
        void append (T&& x)
        {
            if (getCapacity() < length + 1)
            {
                T aside (std::move (x));
                grow (length + 1);
                data[length++] = std::move (aside);
                return;
            }

            data[length++] = std::move (x);
        }

        /** Makes the next element of the storage part of the vector and returns it as it stands
            (for element types with constructors it was constructed with the storage, and may hold
            an earlier value); the caller makes sure the capacity has room for it. */
        T& appendSlot() noexcept            { return data[length++]; }

        /** Appends every element of another vector. */
        void append (const Vector& v)
        {
            if (&v == this)
            {
                Vector aside (v);
                append (aside);
                return;
            }

            if (getCapacity() < length + v.length)
                grow (length + v.length);

            for (Index i = 0; i < v.length; ++i)
                data[length + i] = v.data[i];

            length = (Index) (length + v.length);
        }

        /** Removes element i; the following elements move down by one. */
        void remove (int i)
        {
            for (int k = i + 1; k < length; ++k)
                data[k - 1] = std::move (data[k]);

            --length;
        }

        /** Removes the first element. */
        void removeFirst()              { remove (0); }

        /** Forgets the elements but keeps the storage. */
        void clear() noexcept           { length = 0; }

        /** Frees owned storage with its elements; the vector is left empty with no storage. */
        void destroy() noexcept
        {
            if (isOwned())
                freeStorage (data, getCapacity());

            length = 0;
            capacity = 0;
            data = nullptr;
        }

        /** Pointer to the first element equal to x, or end(). */
        T* find (const T& x) noexcept
        {
            for (Index i = 0; i < length; ++i)
                if (data[i] == x)
                    return data + i;

            return end();
        }

        const T* find (const T& x) const noexcept    { return const_cast<Vector*> (this)->find (x); }

        //==============================================================================
        /** Number of elements in use. */
        int size() const noexcept           { return length; }

        /** True when no element is in use. */
        bool isEmpty() const noexcept       { return length == 0; }

        /** Elements available in the current storage. */
        int getCapacity() const noexcept    { return (int) (capacity & ~ownedBit); }

        /** True when the storage belongs to this vector. */
        bool isOwned() const noexcept       { return (capacity & ownedBit) != 0; }

        T& operator[] (int i) noexcept              { return data[i]; }
        const T& operator[] (int i) const noexcept  { return data[i]; }

        T* get() noexcept                   { return data; }
        const T* get() const noexcept       { return data; }

        T* begin() noexcept                 { return data; }
        T* end() noexcept                   { return data + length; }
        const T* begin() const noexcept     { return data; }
        const T* end() const noexcept       { return data + length; }

        T& last() noexcept                  { return data[length - 1]; }

        /** The most elements this kind of vector can hold. */
        static constexpr int maxCapacity = (int) (Capacity (~Capacity (0)) >> 1);

    protected:
        /** For derived classes that lend storage of their own, which the vector never frees. */
        Vector (T* storage, int storageCapacity) noexcept
            : capacity ((Capacity) storageCapacity), data (storage) {}

    private:
        static constexpr Capacity ownedBit = Capacity (Capacity (1) << (sizeof (Capacity) * 8 - 1));
        static constexpr bool isPlain = std::is_trivially_copyable_v<T>;
        static constexpr bool relocates = ! isPlain && VectorRelocates<T>::value;

        static_assert (! relocates || alignof (T) <= alignof (std::max_align_t), "kvn::Vector: relocated elements need no more than the allocator's alignment");

        /** Storage of n default elements; relocated types get zero-filled bytes (ZeroPages). */
        static T* allocateStorage (int n)
        {
            if constexpr (relocates)
            {
                return static_cast<T*> (ZeroPages::allocate (sizeof (T) * (size_t) n));
            }
            else
            {
                return new T[(size_t) n];
            }
        }

        /** Destroys the n elements of owned storage and frees it. */
        static void freeStorage (T* block, int n) noexcept
        {
            if constexpr (relocates)
            {
                for (int i = 0; i < n; ++i)
                    block[i].~T();

                ZeroPages::release (block, sizeof (T) * (size_t) n);
            }
            else
            {
                (void) n;
                delete[] block;
            }
        }

        /** True when an element's bytes are all zero: a default value of a relocated type. */
        static bool isZeroBytes (const T& x) noexcept
        {
            const auto* bytes = reinterpret_cast<const unsigned char*> (&x);

            for (size_t i = 0; i < sizeof (T); ++i)
                if (bytes[i] != 0)
                    return false;

            return true;
        }

        static int clampCapacity (std::int64_t n) noexcept  { return n > maxCapacity ? maxCapacity : (int) n; }

        void reallocate (int n)
        {
            if (n > maxCapacity)
                throw std::length_error ("kvn::Vector: too many elements");

            if constexpr (relocates)
            {
                if (isOwned())
                {
                    // The slots past the live elements become default values (zero bytes), then
                    // the whole block grows in place or moves as bytes (ZeroPages::grow).
                    for (int i = length; i < getCapacity(); ++i)
                    {
                        if (! isZeroBytes (data[i]))
                        {
                            data[i].~T();
                            std::memset ((void*) (data + i), 0, sizeof (T));
                        }
                    }

                    data = static_cast<T*> (ZeroPages::grow (data, sizeof (T) * (size_t) getCapacity(), sizeof (T) * (size_t) n));
                    capacity = (Capacity) ((Capacity) n | ownedBit);
                    return;
                }
            }

            T* block = allocateStorage (n);

            if constexpr (isPlain)
            {
                if (length > 0)
                    std::memcpy ((void*) block, (const void*) data, sizeof (T) * (size_t) length);
            }
            else if constexpr (relocates)
            {
                // From lent storage: the live elements move over as bytes and leave default
                // values (zero bytes) in their places.
                if (length > 0)
                {
                    std::memcpy ((void*) block, (const void*) data, sizeof (T) * (size_t) length);
                    std::memset ((void*) data, 0, sizeof (T) * (size_t) length);
                }
            }
            else
            {
                for (Index i = 0; i < length; ++i)
                    block[i] = std::move (data[i]);
            }

            if (isOwned())
                freeStorage (data, getCapacity());

            data = block;
            capacity = (Capacity) ((Capacity) n | ownedBit);
        }

        void takeFrom (Vector& v)
        {
            if (v.isOwned())
            {
                data = v.data;
                capacity = v.capacity;
                length = v.length;
                v.data = nullptr;
                v.capacity = 0;
                v.length = 0;
                return;
            }

            *this = static_cast<const Vector&> (v);
        }

        Index length = 0;
        Capacity capacity = 0;
        T* data = nullptr;
    };

    /** The same array with a 16-bit length: at most 32767 elements. */
    template <typename T>
    using VectorShort = Vector<T, std::int16_t>;

    //==============================================================================
    /** A vector followed by N inline elements that serve as its first storage. */
    template <typename T, int N, typename Index = std::int32_t>
    class VectorStack : public Vector<T, Index>
    {
    public:
        /** Creates an empty vector on the inline elements. */
        VectorStack() noexcept : Vector<T, Index> (stack, N) {}

        /** Reserves exactly n elements and fills all of them with value. */
        VectorStack (int n, const T& value) : Vector<T, Index> (stack, N)
        {
            this->reserve (n);
            this->resize (n);

            for (int i = 0; i < n; ++i)
                (*this)[i] = value;
        }

        VectorStack (const VectorStack& v) : Vector<T, Index> (stack, N)   { Vector<T, Index>::operator= (v); }

        VectorStack& operator= (const VectorStack& v)   { Vector<T, Index>::operator= (v); return *this; }
        using Vector<T, Index>::operator=;

        /** Frees owned storage before the inline elements go. */
        ~VectorStack()                                  { this->destroy(); }

    private:
        T stack[N];
    };
}
