#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace pvl::test
{
    std::atomic<long> AllocationCounter::count { 0 };

    namespace
    {
        thread_local bool counting = false;

        void* allocate (std::size_t size)
        {
            if (counting)
                AllocationCounter::count.fetch_add (1, std::memory_order_relaxed);

            if (auto* p = std::malloc (size == 0 ? 1 : size))
                return p;

            throw std::bad_alloc();
        }

        void* allocateAligned (std::size_t size, std::align_val_t alignment)
        {
            if (counting)
                AllocationCounter::count.fetch_add (1, std::memory_order_relaxed);

            const auto a = static_cast<std::size_t> (alignment);

            if (auto* p = std::aligned_alloc (a, (size + a - 1) / a * a))
                return p;

            throw std::bad_alloc();
        }
    }

    AllocationCounter::Scope::Scope() noexcept  { counting = true; }
    AllocationCounter::Scope::~Scope()          { counting = false; }
}

void* operator new (std::size_t size)                                    { return pvl::test::allocate (size); }
void* operator new[] (std::size_t size)                                  { return pvl::test::allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept    { try { return pvl::test::allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept  { try { return pvl::test::allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)                { return pvl::test::allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)              { return pvl::test::allocateAligned (size, a); }
void operator delete (void* p) noexcept                                  { std::free (p); }
void operator delete[] (void* p) noexcept                                { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                     { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                   { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept              { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept   { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
