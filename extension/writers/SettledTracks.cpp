#include "writers/SettledTracks.h"

#include "writers/ProjectScan.h"

#include <unordered_set>

namespace tvrn
{
std::unordered_map<std::string, const SequenceTrack*>
SettledTracks::candidates(const ProjectSnapshot& snapshot)
{
    std::unordered_map<std::string, const SequenceTrack*> found;
    std::unordered_set<std::string> repeated;
    for (const auto& track : snapshot.tracks)
    {
        auto key = ProjectScan::foldedKey(track.guid);
        if (!found.emplace(key, &track).second)
            repeated.insert(std::move(key));
    }
    for (const auto& key : repeated)
        found.erase(key);
    std::erase_if(found, [](const auto& entry)
                  { return entry.second->fromObjectCopy || !entry.second->type || entry.first.empty(); });
    return found;
}

BatchScope SettledTracks::scopeFor(const ProjectSnapshot& snapshot, std::vector<std::string> unclaimedCueKeys,
                                   std::size_t cueRecords)
{
    if (snapshot.projectIdentity != identity)
        forget();
    identity = snapshot.projectIdentity;
    const auto tracks = candidates(snapshot);
    // This batch's turn of tracks looked at whole again, by their place in the snapshot.
    std::unordered_set<std::string> again;
    const std::size_t count = snapshot.tracks.size();
    const std::size_t share = (count + turnsPerRound - 1) / turnsPerRound;
    for (std::size_t i = 0; i < share; ++i)
        again.insert(ProjectScan::foldedKey(snapshot.tracks[(turn + i) % count].guid));
    turn = count == 0 ? 0 : (turn + share) % count;

    std::unordered_map<std::string, std::optional<ItemSpan>> settled;
    for (const auto& [key, track] : tracks)
        if (const auto at = kept.find(key);
            at != kept.end() && again.count(key) == 0 && at->second.track == *track)
            settled.emplace(key, at->second.span);
    return BatchScope(std::move(settled), std::move(unclaimedCueKeys), cueRecords);
}

void SettledTracks::batchDone(const ProjectSnapshot& snapshot, const BatchScope& scope)
{
    const auto tracks = candidates(snapshot);
    std::erase_if(kept, [&tracks](const auto& entry) { return tracks.count(entry.first) == 0; });
    for (const auto& [key, track] : tracks)
    {
        if (scope.changedItems(key))
        {
            kept.erase(key);
            continue;
        }
        const auto span = scope.spansFound().find(key);
        const bool spanFound = span != scope.spansFound().end();
        if (scope.settled(key))
        {
            if (spanFound)
                kept[key].span = span->second;
            continue;
        }
        kept[key] = Kept{*track, spanFound ? std::optional<ItemSpan>(span->second) : std::nullopt};
    }
}

void SettledTracks::forget()
{
    kept.clear();
    turn = 0;
}
} // namespace tvrn
