/*
 * Answers by folded GUID which tracks a batch need not look at and which item span stands in for
 * them. Writing to a track's items drops its kept span and marks it as written, yet leaves it
 * settled.
 */
#include "writers/BatchScope.h"

#include "writers/ProjectScan.h"

#include <algorithm>

namespace tvrn
{
void ItemSpan::widen(double from, double to)
{
    // The first range replaces the zeros, which would otherwise pull start to 0: 5 to 8 is taken
    // as it is, and 3 to 6 then widens it to 3 to 8.
    start = hasItems ? std::min(start, from) : from;
    end = hasItems ? std::max(end, to) : to;
    hasItems = true;
}

void ItemSpan::widen(const ItemSpan& other)
{
    if (other.hasItems)
        widen(other.start, other.end);
}

BatchScope::BatchScope(std::unordered_map<std::string, std::optional<ItemSpan>> settled,
                       std::vector<std::string> unclaimedCueKeys, std::size_t cueRecordCount)
    : settledTracks(std::move(settled)), unclaimed(std::move(unclaimedCueKeys)), cueRecords(cueRecordCount)
{
}

void BatchScope::itemsChanged(const std::string& guid)
{
    auto key = ProjectScan::foldedKey(guid);
    if (const auto found = settledTracks.find(key); found != settledTracks.end())
        found->second.reset();
    // The key is moved from only here, after the lookup that needs it. Tracks that were not
    // settled are noted as well.
    written.insert(std::move(key));
}

const ItemSpan* BatchScope::keptSpan(const std::string& foldedGuid) const
{
    const auto found = settledTracks.find(foldedGuid);
    return found == settledTracks.end() || !found->second ? nullptr : &*found->second;
}
} // namespace tvrn
