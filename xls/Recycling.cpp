#include "xls/Recycling.h"

#include <atomic>
#include <bit>
#include <mutex>
#include <thread>

namespace xls::recycling {
namespace {

// Blocks come in classes: multiples of 16 bytes up to 1 KiB (a row's cells),
// then powers of two (the growing vectors). A kept block holds the link to
// the next one of its class.
constexpr std::size_t kStep = 16;
constexpr std::size_t kSmallClasses = 1024 / kStep;
constexpr std::size_t kClasses = kSmallClasses + 64;

struct Class {
    std::size_t index;
    std::size_t bytes;
};

// Blocks too big for any class are neither rounded nor kept.
constexpr std::size_t kUnkept = kClasses;

Class classOf(std::size_t bytes)
{
    if (bytes <= kSmallClasses * kStep) {
        const std::size_t steps = bytes == 0 ? 1 : (bytes + kStep - 1) / kStep;
        return {steps - 1, steps * kStep};
    }
    if (bytes > kMaxKept)
        return {kUnkept, bytes};
    const std::size_t rounded = std::bit_ceil(bytes);
    return {kSmallClasses + std::size_t(std::countr_zero(rounded)), rounded};
}

// Held for a few instructions, and taken twice for every row a listing
// copies: taking it free costs one atomic exchange, and a thread that finds
// it held gives its core up until it is free.
class SpinLock {
public:
    void lock() noexcept
    {
        while (m_held.exchange(true, std::memory_order_acquire))
            while (m_held.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

struct Kept {
    SpinLock spin;
    void *heads[kClasses] = {};
    Bytes buffer;
    std::size_t bytes = 0;
};

// Never destroyed: workbooks that static objects hold go after static destruction.
Kept &m_kept()
{
    static Kept *kept = new Kept;
    return *kept;
}

}   // namespace

void *take(std::size_t bytes)
{
    const Class c = classOf(bytes);
    if (c.index == kUnkept)
        return ::operator new(c.bytes);
    Kept &k = m_kept();
    {
        const std::lock_guard lock(k.spin);
        if (void *block = k.heads[c.index]) {
            k.heads[c.index] = *static_cast<void **>(block);
            k.bytes -= c.bytes;
            return block;
        }
    }
    return ::operator new(c.bytes);
}

void give(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    const Class c = classOf(bytes);
    Kept &k = m_kept();
    if (c.index != kUnkept) {
        const std::lock_guard lock(k.spin);
        if (k.bytes + c.bytes <= kMaxKept) {
            *static_cast<void **>(block) = k.heads[c.index];
            k.heads[c.index] = block;
            k.bytes += c.bytes;
            return;
        }
    }
    ::operator delete(block);
}

Bytes takeBuffer() noexcept
{
    Kept &k = m_kept();
    const std::lock_guard lock(k.spin);
    k.bytes -= k.buffer.capacity();
    return std::move(k.buffer);
}

void giveBuffer(Bytes &&buffer) noexcept
{
    Bytes dropped;   // freed outside the lock
    Kept &k = m_kept();
    const std::lock_guard lock(k.spin);
    if (buffer.capacity() <= k.buffer.capacity() || k.bytes - k.buffer.capacity() + buffer.capacity() > kMaxKept) {
        dropped.swap(buffer);
        return;
    }
    k.bytes += buffer.capacity() - k.buffer.capacity();
    dropped.swap(k.buffer);
    k.buffer.swap(buffer);
    k.buffer.clear();
}

std::size_t kept()
{
    Kept &k = m_kept();
    const std::lock_guard lock(k.spin);
    return k.bytes;
}

}   // namespace xls::recycling
