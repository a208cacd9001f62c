/*
 * Makes moved cues give way and then chains cue lengths, in two passes over the snapshot's tracks.
 * The first pass compares each cue with the position remembered from the last run and hands the
 * changed ones to the writer for spacing; the second chains lengths, which has to wait until the
 * positions are settled. In between, keepPlaces stores what was read for the next run. The object
 * must live on between runs, because without its memory every cue counts as moved.
 */
#include "ui/CueChaining.h"

#include <cmath>
#include <set>

namespace tvrn::ui
{
namespace
{
constexpr double samePlace = 1e-9;

// One frame at the rate of the track's timecode when it has one, else at the project's.
double gapFor(const SequenceTrack& track, const ProjectSnapshot& snapshot, double projectFps)
{
    // A matching timecode without a positive rate is passed over, which leaves the project's rate.
    // At 25 fps the gap is 0.04 s.
    for (const auto& timecode : snapshot.timecodes)
        if (timecode.guid == track.tc && timecode.fps && *timecode.fps > 0.0)
            return 1.0 / *timecode.fps;
    return 1.0 / projectFps;
}

bool isSpaced(const SequenceTrack& track)
{
    // A single cue has no neighbour to give way to; tracks without a type are left out too.
    return track.type && *track.type != TrackType::Command && track.items.size() >= 2;
}
} // namespace

std::optional<double> CueChaining::lastPosition(const std::string& track, const std::string& cue) const
{
    if (const auto own = lastPositions.find(track); own != lastPositions.end())
        if (const auto found = own->second.find(cue); found != own->second.end())
            return found->second;
    // Finds a cue that came from another track. If it kept its time, it counts as unmoved and does
    // not give way on its new track.
    if (const auto found = lastPlaces.find(cue); found != lastPlaces.end() && found->second.track != track)
        return found->second.position;
    return std::nullopt;
}

void CueChaining::keepPlaces(std::unordered_map<std::string, Places> read, const std::set<std::string>& kept)
{
    // Drops the entries of tracks that were read again or have vanished. An entry that names
    // another track stays, since the same cue GUID may be on both.
    for (const auto& [track, places] : lastPositions)
        if (kept.count(track) == 0)
            for (const auto& [cue, position] : places)
                if (const auto found = lastPlaces.find(cue);
                    found != lastPlaces.end() && found->second.track == track)
                    lastPlaces.erase(found);
    // Empties the old maps by moving them, so it has to follow the loop above, which still reads
    // them.
    for (const auto& track : kept)
        if (const auto found = lastPositions.find(track); found != lastPositions.end())
            read[track] = std::move(found->second);
    // Kept tracks are skipped because their entries in lastPlaces were never erased.
    for (const auto& [track, places] : read)
        if (kept.count(track) == 0)
            for (const auto& [cue, position] : places)
                lastPlaces.insert_or_assign(cue, Place{track, position});
    lastPositions = std::move(read);
}

CueChaining::Changes CueChaining::run(const ProjectSnapshot& snapshot, const Tracks& unchanged,
                                      const Tracks& stale)
{
    std::string path;
    const double rate = api.projectFrameRate(api.currentProject(path));
    const double projectFps = rate > 0.0 ? rate : 25.0;
    // Holds the project's rate and then each timecode's in order, so adding or removing a timecode
    // also counts as a change. On the first run lastRates is empty, which never matches, and no
    // track is left alone.
    std::vector<std::optional<double>> rates{projectFps};
    for (const auto& timecode : snapshot.timecodes)
        rates.push_back(timecode.fps);
    // Another gap can space cues that were far enough apart.
    const bool sameRates = rates == lastRates;
    lastRates = std::move(rates);
    std::set<std::string> guids;
    for (const auto& track : snapshot.tracks)
        guids.insert(track.guid);
    // A track named twice keeps no places of its own.
    const bool distinct = guids.size() == snapshot.tracks.size();
    const auto leftAlone = [&](const SequenceTrack& track)
    { return distinct && sameRates && unchanged && unchanged(track); };
    std::set<std::string> spaced;
    Changes changes;
    // The positions as read, before any spacing: the next run compares with them.
    std::unordered_map<std::string, Places> read;
    std::set<std::string> keptPlaces;
    for (const auto& track : snapshot.tracks)
    {
        if (leftAlone(track))
        {
            // Taken over whole once every track is done (keepPlaces).
            keptPlaces.insert(track.guid);
            continue;
        }
        std::set<std::string> changed;
        auto& places = read[track.guid];
        for (const auto& cue : track.items)
        {
            const auto last = lastPosition(track.guid, cue.guid);
            // A cue without a remembered position is new and counts as moved.
            if (!last || std::abs(*last - cue.position) > samePlace)
                changed.insert(cue.guid);
            places[cue.guid] = cue.position;
        }
        // Comes after the positions are recorded, so a cue that later moves from a Command or
        // single-cue track to another is still recognised.
        if (!isSpaced(track))
            continue;
        const double gap = gapFor(track, snapshot, projectFps);
        // A stale track is spaced without the snapshot's items, whose positions may no longer be
        // those in the project.
        const int moved = stale && stale(track)
                              ? writer.cueWriter.spaceCues(track.guid, gap, changed)
                              : writer.cueWriter.spaceCues(track.guid, gap, changed, track.items);
        if (moved > 0)
        {
            spaced.insert(track.guid);
            changes.tracks.insert(track.guid);
        }
        changes.moved += moved;
    }
    // A cue read at 10.0 and pushed to 10.04 is remembered at 10.0, so the next run sees it as
    // moved.
    keepPlaces(std::move(read), keptPlaces);
    for (const auto& track : snapshot.tracks)
    {
        // Only a type stored in the central record chains; a stale track's record is read again.
        const bool fresh = stale && stale(track);
        // A track that is not stale is skipped when its type comes from an object copy or when it
        // was neither spaced nor changed; a stale Cue list or Go+ track always goes on.
        if ((track.type != TrackType::CueList && track.type != TrackType::GoPlus) ||
            (!fresh && (track.fromObjectCopy || (spaced.count(track.guid) == 0 && leftAlone(track)))))
            continue;
        if (spaced.count(track.guid) != 0)
            writer.chainCueDurations(track.guid); // the snapshot's places are gone
        else if (fresh)
        {
            // The result of this call is not used here, so a changed write counter shows that
            // something was written. It adds one to lengths, however many cues were affected.
            const auto writes = api.projectWrites();
            writer.chainCueDurations(track.guid);
            if (api.projectWrites() != writes)
            {
                ++changes.lengths;
                changes.tracks.insert(track.guid);
            }
        }
        else if (const int chained = writer.chainCueDurations(track.guid, *track.type, track.items);
                 chained > 0)
        {
            changes.lengths += chained;
            changes.tracks.insert(track.guid);
        }
    }
    return changes;
}
} // namespace tvrn::ui
