#pragma once
// Positions in a list, found by GUID key through one flat table (open addressing): for the records
// of one reading, each key costs a probe of adjacent slots and no node of its own to make and free.
// Message thread only, as its owner.

#include "model/GuidKey.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tvrn
{
class GuidIndex
{
public:
    void clear();
    // The position already stored under key, else position, which is stored under it.
    std::uint32_t findOrInsert(const GuidKey& key, std::uint32_t position);
    std::optional<std::uint32_t> find(const GuidKey& key) const;
    std::size_t size() const { return count; }

private:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    struct Slot
    {
        GuidKey key;
        std::uint32_t position = none;
    };

    // The slot holding key, or the free one where it would go.
    std::size_t slotOf(const GuidKey& key) const;
    void grow();

    std::vector<Slot> slots;
    std::size_t count = 0;
    // 64 less the bits of a slot number.
    int shift = 64;
};
} // namespace tvrn
