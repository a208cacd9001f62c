#pragma once

#include <algorithm>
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
    // Writes elements one after another from the first unpublished slot on, wrapping at the buffer's end,
    // so a block is stored without an index computation per element.
    class Cursor
    {
    public:
        void put(const T& value) noexcept
        {
            *at = value;
            if (++at == end)
                at = begin;
        }

    private:
        friend class SpscRing;
        Cursor(T* b, T* a, T* e) noexcept : begin(b), at(a), end(e) {}

        T* begin;
        T* at;
        T* end;
    };
    Cursor pendingCursor() noexcept
    {
        auto* const first = buffer.data();
        auto* const start = buffer.empty() ? first : &slot(writeCount.load(std::memory_order_relaxed));
        return {first, start, first + buffer.size()};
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
    // Copies the first count waiting elements (count <= available()) in order.
    void copyWaiting(std::size_t count, T* out) const noexcept
    {
        if (count == 0)
            return;
        const auto start =
            static_cast<std::size_t>(readCount.load(std::memory_order_relaxed) % buffer.size());
        const auto untilWrap = std::min(count, buffer.size() - start);
        std::copy_n(buffer.data() + start, untilWrap, out);
        std::copy_n(buffer.data(), count - untilWrap, out + untilWrap);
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
