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
    keys.clear();
    shift = 64;
}

std::uint64_t GuidIndex::mixed(const GuidKey& key)
{
    // The multiply's high bits, so that keys differing in a few digits spread over the table.
    return static_cast<std::uint64_t>(GuidKey::Hash()(key)) * 0x9E3779B97F4A7C15ULL;
}

std::size_t GuidIndex::slotOf(const GuidKey& key, std::uint64_t hash) const
{
    const std::size_t mask = slots.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash >> shift) & mask;; at = (at + 1) & mask)
    {
        const Slot& slot = slots[at];
        if (slot.position == none || (slot.tag == tag && keys[slot.position] == key))
            return at;
    }
}

void GuidIndex::grow()
{
    slots.assign(slots.empty() ? firstSlots : slots.size() * 2, Slot{});
    shift = 64;
    for (std::size_t size = slots.size(); size > 1; size /= 2)
        --shift;
    // The keys are distinct, so each goes to the first free slot of its probe, read in order.
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t position = 0; position < keys.size(); ++position)
    {
        const std::uint64_t hash = mixed(keys[position]);
        std::size_t at = static_cast<std::size_t>(hash >> shift) & mask;
        while (slots[at].position != none)
            at = (at + 1) & mask;
        slots[at] = Slot{static_cast<std::uint32_t>(hash >> 32), position};
    }
}

GuidIndex::Insertion GuidIndex::insert(const GuidKey& key)
{
    // At most half full, so a probe ends soon at a free slot.
    if (2 * (keys.size() + 1) > slots.size())
        grow();
    const std::uint64_t hash = mixed(key);
    Slot& slot = slots[slotOf(key, hash)];
    if (slot.position != none)
        return {slot.position, false};
    slot.tag = static_cast<std::uint32_t>(hash >> 32);
    slot.position = static_cast<std::uint32_t>(keys.size());
    keys.push_back(key);
    return {slot.position, true};
}

std::optional<std::uint32_t> GuidIndex::find(const GuidKey& key) const
{
    if (slots.empty())
        return std::nullopt;
    const Slot& slot = slots[slotOf(key, mixed(key))];
    if (slot.position == none)
        return std::nullopt;
    return slot.position;
}
} // namespace tvrn
