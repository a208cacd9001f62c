/*
 * Decides which sequence tracks a batch may treat as settled, by comparing the snapshot with what
 * earlier batches kept. scopeFor sorts the tracks into settled ones and ones to look at, whose
 * values wait in found; after the batch, batchDone moves these into kept with the item span the
 * batch reported. The two calls belong together on the same snapshot, because found holds only the
 * last scope's tracks.
 */
#include "writers/SettledTracks.h"

#include "writers/ProjectScan.h"

#include <tuple>
#include <unordered_set>

namespace tvrn
{
namespace
{
// Every value of the track but its items (to compare, or to set).
template <typename Track> auto trackValues(Track& track)
{
    // The tuple holds references, so one list serves both the comparison in same and the
    // assignment in keep. A track value missing from it would change unseen.
    return std::tie(track.guid, track.type, track.name, track.num, track.page, track.exec, track.tc,
                    track.fromObjectCopy, track.gma3TrackGUID, track.gma3TrackAddress, track.gma3SequenceGUID,
                    track.gma3SequenceAddress, track.gma3TimecodeGUID, track.gma3TimecodeAddress);
}
} // namespace

std::unordered_map<std::string, SettledTracks::Candidate>
SettledTracks::candidates(const ProjectSnapshot& snapshot)
{
    std::unordered_map<std::string, Candidate> listed;
    std::unordered_set<std::string> repeated;
    // The records lie in one run over all tracks, so every track moves this on, even one that is
    // dropped below: tracks of 2, 0 and 3 cues begin at 0, 2 and 2.
    std::size_t firstCue = 0;
    for (const auto& track : snapshot.tracks)
    {
        auto key = ProjectScan::foldedKey(track.guid);
        // The first of several tracks with one GUID stays listed until the loop ends, so that a
        // third is also seen as a repeat.
        if (!listed.emplace(key, Candidate{&track, firstCue}).second)
            repeated.insert(std::move(key));
        firstCue += track.items.size();
    }
    for (const auto& key : repeated)
        listed.erase(key);
    std::erase_if(
        listed, [](const auto& entry)
        { return entry.second.track->fromObjectCopy || !entry.second.track->type || entry.first.empty(); });
    return listed;
}

bool SettledTracks::same(const Kept& kept, const SequenceTrack& track, const CueRecords& records,
                         std::size_t firstCue)
{
    if (kept.cues.size() != track.items.size() || trackValues(kept.values) != trackValues(track))
        return false;
    for (std::size_t i = 0; i < kept.cues.size(); ++i)
    {
        // The same record, on the same item values, makes the same cue.
        const auto& was = kept.cues[i];
        const auto& cue = track.items[i];
        // Records are compared by pointer, not by content; the kept cue holds its record, so the
        // address cannot be reused for another one.
        if (was.record != records[firstCue + i] || was.position != cue.position ||
            was.duration != cue.duration || was.fromObjectCopy != cue.fromObjectCopy ||
            was.guid != cue.guid || was.name != cue.name)
            return false;
    }
    return true;
}

SettledTracks::Kept SettledTracks::keep(const SequenceTrack& track, const CueRecords& records,
                                        std::size_t firstCue)
{
    Kept made;
    auto& values = made.values;
    trackValues(values) = trackValues(track);
    made.cues.reserve(track.items.size());
    for (std::size_t i = 0; i < track.items.size(); ++i)
    {
        const auto& cue = track.items[i];
        made.cues.push_back(KeptCue{records[firstCue + i], cue.guid, cue.name, cue.position, cue.duration,
                                    cue.fromObjectCopy});
    }
    return made;
}

BatchScope SettledTracks::scopeFor(const ProjectSnapshot& snapshot, const CueRecords& records,
                                   std::vector<std::string> unclaimedCueKeys, std::size_t cueRecords)
{
    if (snapshot.projectIdentity != identity)
        forget();
    identity = snapshot.projectIdentity;
    found.clear();
    const auto tracks = candidates(snapshot);
    std::size_t cues = 0;
    for (const auto& track : snapshot.tracks)
        cues += track.items.size();
    // This batch's turn of tracks looked at whole again, by their place in the snapshot.
    std::unordered_set<std::string> again;
    const std::size_t count = snapshot.tracks.size();
    // Rounded up: 250 tracks give a share of 3, and 1 track gives 1. From turn 248 the places are
    // 248, 249 and 0, and the next turn is 1.
    const std::size_t share = (count + turnsPerRound - 1) / turnsPerRound;
    for (std::size_t i = 0; i < share; ++i)
        again.insert(ProjectScan::foldedKey(snapshot.tracks[(turn + i) % count].guid));
    turn = count == 0 ? 0 : (turn + share) % count;

    std::unordered_map<std::string, std::optional<ItemSpan>> settled;
    // Without one record per cue the firstCue indexes would not hold. found stays empty here, so
    // batchDone then drops every kept track.
    if (records.size() != cues)
        return BatchScope({}, std::move(unclaimedCueKeys), cueRecords);
    for (const auto& [key, candidate] : tracks)
    {
        if (const auto at = kept.find(key); at != kept.end() && again.count(key) == 0 &&
                                            same(at->second, *candidate.track, records, candidate.firstCue))
            settled.emplace(key, at->second.span);
        else
            found.emplace(key, keep(*candidate.track, records, candidate.firstCue));
    }
    return BatchScope(std::move(settled), std::move(unclaimedCueKeys), cueRecords);
}

void SettledTracks::batchDone(const ProjectSnapshot& snapshot, const BatchScope& scope)
{
    const auto tracks = candidates(snapshot);
    std::erase_if(kept, [&tracks](const auto& entry) { return tracks.count(entry.first) == 0; });
    for (const auto& [key, track] : tracks)
    {
        const auto made = found.find(key);
        if (scope.changedItems(key) || (!scope.settled(key) && made == found.end()))
        {
            kept.erase(key);
            continue;
        }
        const auto span = scope.spansFound().find(key);
        const bool spanFound = span != scope.spansFound().end();
        if (scope.settled(key))
        {
            // A settled track keeps its earlier span unless the batch found a new one; an
            // unsettled one below takes only what this batch found.
            if (spanFound)
                kept[key].span = span->second;
            continue;
        }
        made->second.span = spanFound ? std::optional<ItemSpan>(span->second) : std::nullopt;
        kept[key] = std::move(made->second);
    }
    found.clear();
}

void SettledTracks::forget()
{
    kept.clear();
    found.clear();
    turn = 0;
}
} // namespace tvrn
