#pragma once
// Memory the engine's bulky containers (a sheet's rows and cells, the shared
// strings, the stream a save builds) give back when a workbook goes, kept for
// the next workbook up to a bound. Memory taken fresh from the system costs a
// page fault for every 4 KiB the first time it is touched, and the C library
// hands most of a closed workbook's memory back to the system: without this
// every fill of a listing would fault its way through all of it again.
#include "xls/Bytes.h"

#include <cstddef>
#include <new>

namespace xls::recycling {

// A block of at least `bytes`, aligned for any type.
void *take(std::size_t bytes);
// Gives back a block `take(bytes)` handed out.
void give(void *block, std::size_t bytes) noexcept;

// An empty buffer with the capacity of one given back before, if any.
Bytes takeBuffer() noexcept;
void giveBuffer(Bytes &&buffer) noexcept;

// What is kept for reuse now, at most kMaxKept bytes.
std::size_t kept();
inline constexpr std::size_t kMaxKept = std::size_t(64) << 20;

}   // namespace xls::recycling

namespace xls {

// The allocator of the containers whose memory is recycled.
template<class T>
struct Recycled {
    using value_type = T;

    Recycled() = default;
    template<class U>
    Recycled(const Recycled<U> &) noexcept
    {}

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(recycling::take(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { recycling::give(p, n * sizeof(T)); }

    template<class U>
    bool operator==(const Recycled<U> &) const noexcept
    {
        return true;
    }
};

}   // namespace xls
