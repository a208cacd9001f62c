#include "sim/World.h"

#include <cstdint>

namespace tvrn::sim
{
std::size_t Liveness::home(const void* object) const
{
    // Objects are heap blocks: the low bits say little, the multiply spreads the rest.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
    return static_cast<std::size_t>(((bits >> 4) * 0x9E3779B97F4A7C15ULL) >> 20) & (slots.size() - 1);
}

std::size_t Liveness::find(const void* object) const
{
    std::size_t at = home(object);
    while (slots[at].object != nullptr && slots[at].object != object)
        at = (at + 1) & (slots.size() - 1);
    return at;
}

void Liveness::grow()
{
    std::vector<Slot> old = std::move(slots);
    slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    count = 0;
    for (const Slot& slot : old)
        if (slot.object != nullptr)
            add(slot.object, slot.kind);
}

void Liveness::forget(const void* object)
{
    for (auto& known : last)
        if (known == object)
            known = nullptr;
}

void Liveness::add(const void* object, Kind kind)
{
    if (object == nullptr)
        return;
    forget(object);
    // At most half full, so every run of taken slots stays short.
    if (2 * (count + 1) > slots.size())
        grow();
    Slot& slot = slots[find(object)];
    if (slot.object == nullptr)
        ++count;
    slot = Slot{object, kind};
}

void Liveness::remove(const void* object)
{
    if (object == nullptr || slots.empty())
        return;
    forget(object);
    std::size_t gap = find(object);
    if (slots[gap].object == nullptr)
        return;
    // Later members of the run move back into the gap when their home lies at or before it, so
    // every object stays reachable from its home without markers for removed ones.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t next = (gap + 1) & mask; slots[next].object != nullptr; next = (next + 1) & mask)
    {
        const std::size_t wanted = home(slots[next].object);
        const bool between =
            gap <= next ? (gap < wanted && wanted <= next) : (gap < wanted || wanted <= next);
        if (between)
            continue;
        slots[gap] = slots[next];
        gap = next;
    }
    slots[gap] = Slot{};
    --count;
}

bool Liveness::is(const void* object, Kind kind) const
{
    if (object == nullptr || slots.empty())
        return false;
    auto& known = last[index(kind)];
    if (known == object)
        return true;
    const Slot& slot = slots[find(object)];
    if (slot.object != object || slot.kind != kind)
        return false;
    known = object;
    return true;
}
} // namespace tvrn::sim
