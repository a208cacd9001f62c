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
    for (const auto& timecode : snapshot.timecodes)
        if (timecode.guid == track.tc && timecode.fps && *timecode.fps > 0.0)
            return 1.0 / *timecode.fps;
    return 1.0 / projectFps;
}

bool isSpaced(const SequenceTrack& track)
{
    return track.type && *track.type != TrackType::Command && track.items.size() >= 2;
}
} // namespace

CueChaining::Changes CueChaining::run(const ProjectSnapshot& snapshot)
{
    std::string path;
    const double rate = api.projectFrameRate(api.currentProject(path));
    const double projectFps = rate > 0.0 ? rate : 25.0;
    std::set<std::string> spaced;
    Changes changes;
    // The positions as read, before any spacing: the next run compares with them.
    const std::uint64_t run = ++runs;
    for (const auto& track : snapshot.tracks)
    {
        std::set<std::string> changed;
        for (const auto& cue : track.items)
        {
            auto& seen =
                lastPositions.try_emplace(cue.guid, Seen{cue.position, 0, std::nullopt}).first->second;
            if (seen.run != run)
                seen.before = seen.run == 0 ? std::nullopt : std::optional<double>(seen.position);
            // A GUID read twice in one run compares with the run before both times; the later place is kept.
            if (!seen.before || std::abs(*seen.before - cue.position) > samePlace)
                changed.insert(cue.guid);
            seen.position = cue.position;
            seen.run = run;
        }
        if (!isSpaced(track))
            continue;
        const int moved =
            writer.cueWriter.spaceCues(track.guid, gapFor(track, snapshot, projectFps), changed, track.items);
        if (moved > 0)
        {
            spaced.insert(track.guid);
            changes.tracks.insert(track.guid);
        }
        changes.moved += moved;
    }
    std::erase_if(lastPositions, [run](const auto& entry) { return entry.second.run != run; });
    for (const auto& track : snapshot.tracks)
    {
        // Only a type stored in the central record chains.
        if (track.fromObjectCopy || (track.type != TrackType::CueList && track.type != TrackType::GoPlus))
            continue;
        if (spaced.count(track.guid) != 0)
            writer.chainCueDurations(track.guid); // the snapshot's places are gone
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
