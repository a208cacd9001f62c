#pragma once
// Distinct GUID keys numbered in the order first inserted, found through one flat table (open
// addressing): for the records of one reading, each key costs a probe of adjacent slots of eight
// bytes and no node of its own to make and free. Message thread only, as its owner.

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
    struct Insertion
    {
        std::uint32_t position;
        bool added;
    };

    void clear();
    // The key's position, added as the next one when it is new.
    Insertion insert(const GuidKey& key);
    std::optional<std::uint32_t> find(const GuidKey& key) const;
    const GuidKey& key(std::uint32_t position) const { return keys[position]; }
    std::size_t size() const { return keys.size(); }

private:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;
    // A slot holds a position and the high bits of its key's hash, so that a probe compares keys
    // only where those agree.
    struct Slot
    {
        std::uint32_t tag = 0;
        std::uint32_t position = none;
    };

    static std::uint64_t mixed(const GuidKey& key);
    // The slot holding key, or the free one where it would go.
    std::size_t slotOf(const GuidKey& key, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> slots;
    std::vector<GuidKey> keys;
    // 64 less the bits of a slot number.
    int shift = 64;
};
} // namespace tvrn
