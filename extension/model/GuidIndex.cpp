#include "model/GuidIndex.h"

namespace tvrn
{
namespace
{
// A large show's cue section fills a few of these doublings.
constexpr std::size_t firstSlots = 1024;
} // namespace

void GuidIndex::clear()
{
    slots.clear();
    count = 0;
    shift = 64;
}

std::size_t GuidIndex::slotOf(const GuidKey& key) const
{
    const std::size_t mask = slots.size() - 1;
    // The multiply's high bits, so that keys differing in a few digits spread over the table.
    const std::uint64_t mixed = static_cast<std::uint64_t>(GuidKey::Hash()(key)) * 0x9E3779B97F4A7C15ULL;
    for (std::size_t at = static_cast<std::size_t>(mixed >> shift) & mask;; at = (at + 1) & mask)
        if (slots[at].position == none || slots[at].key == key)
            return at;
}

void GuidIndex::grow()
{
    std::vector<Slot> old(slots.empty() ? firstSlots : slots.size() * 2);
    old.swap(slots);
    shift = 64;
    for (std::size_t size = slots.size(); size > 1; size /= 2)
        --shift;
    for (const Slot& slot : old)
        if (slot.position != none)
            slots[slotOf(slot.key)] = slot;
}

std::uint32_t GuidIndex::findOrInsert(const GuidKey& key, std::uint32_t position)
{
    // At most half full, so a probe ends soon at a free slot.
    if (2 * (count + 1) > slots.size())
        grow();
    Slot& slot = slots[slotOf(key)];
    if (slot.position != none)
        return slot.position;
    slot.key = key;
    slot.position = position;
    ++count;
    return position;
}

std::optional<std::uint32_t> GuidIndex::find(const GuidKey& key) const
{
    if (slots.empty())
        return std::nullopt;
    const Slot& slot = slots[slotOf(key)];
    if (slot.position == none)
        return std::nullopt;
    return slot.position;
}
} // namespace tvrn
