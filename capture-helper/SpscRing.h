#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvrn
{
// A fixed-capacity ring for exactly one producer thread and one consumer thread. Element k lives at
// k mod capacity; both counters only grow. Nothing here allocates after construction or waits.
template <typename T> class SpscRing
{
public:
    explicit SpscRing(std::size_t capacity) : buffer(capacity, T{}) {}

    std::size_t capacity() const noexcept { return buffer.size(); }

    // Producer side.
    bool hasRoomFor(std::size_t count) const noexcept
    {
        const auto used =
            writeCount.load(std::memory_order_relaxed) - readCount.load(std::memory_order_acquire);
        return used + count <= buffer.size();
    }
    T& pending(std::size_t offset) noexcept
    {
        return slot(writeCount.load(std::memory_order_relaxed) + offset);
    }
    void publishWrite(std::size_t count) noexcept
    {
        writeCount.store(writeCount.load(std::memory_order_relaxed) + count, std::memory_order_release);
    }

    // Consumer side.
    std::size_t available() const noexcept
    {
        return static_cast<std::size_t>(writeCount.load(std::memory_order_acquire) -
                                        readCount.load(std::memory_order_relaxed));
    }
    T const& waiting(std::size_t offset) const noexcept
    {
        return buffer[static_cast<std::size_t>((readCount.load(std::memory_order_relaxed) + offset) %
                                               buffer.size())];
    }
    void publishRead(std::size_t count) noexcept
    {
        readCount.store(readCount.load(std::memory_order_relaxed) + count, std::memory_order_release);
    }

private:
    T& slot(std::uint64_t k) noexcept { return buffer[static_cast<std::size_t>(k % buffer.size())]; }

    std::vector<T> buffer;
    std::atomic<std::uint64_t> writeCount{0};
    std::atomic<std::uint64_t> readCount{0};
};
} // namespace tvrn
