#pragma once
// The main window's step of the reconciliation batch: cues the user moved or added onto another cue
// of the same track give way by one frame, then the lengths of Cue list and Go+ tracks are chained
// again. Remembers the positions it saw, so that only cues that moved since give way; the first run
// treats every cue as moved. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvrn::ui
{
class CueChaining
{
public:
    CueChaining(const ReaperApi& reaperApi, ProjectReader& projectReader, ProjectWriter& projectWriter)
        : api(reaperApi), reader(projectReader), writer(projectWriter)
    {
    }

    struct Changes
    {
        int moved = 0;
        int lengths = 0;
        // The GUIDs of the tracks whose cues moved or changed length.
        std::set<std::string> tracks;
    };

    // Picks tracks of the snapshot.
    using Tracks = std::function<bool(const SequenceTrack&)>;

    // snapshot is the current project, read since the last write: what it holds decides, and a track
    // is read through REAPER only where a cue must move or a length change. Unchanged tracks (as the last run
    // saw them, which then moved and chained none there) are left alone while the frame rates that space cues
    // are those of the last run. Stale tracks had their records written since the snapshot (their places and
    // types as it shows): they are decided by what REAPER holds.
    Changes run(const ProjectSnapshot& snapshot, const Tracks& unchanged = {}, const Tracks& stale = {});
    // The number of cues that moved.
    int run() { return run(reader.readCurrentProject()).moved; }

private:
    const ReaperApi& api;
    ProjectReader& reader;
    ProjectWriter& writer;
    using Places = std::unordered_map<std::string, double>;
    // Where the last run read the cue: on the track it is on first, else on any other.
    std::optional<double> lastPosition(const std::string& track, const std::string& cue) const;
    // lastPositions becomes read, with the places of the tracks named kept taken over as they were.
    void keepPlaces(std::unordered_map<std::string, Places> read, const std::set<std::string>& kept);

    // Each track's cues as the last run read them, by track GUID and cue GUID: a track left alone
    // keeps its own, so a large show's tens of thousands of cues are not gone through each run.
    std::unordered_map<std::string, Places> lastPositions;
    // The same by cue GUID, with the track it was on (one of them, for a GUID on several), kept in
    // step with the tracks that change: a duplicated track's cues are looked for once each, not on
    // every other track.
    struct Place
    {
        std::string track;
        double position = 0.0;
    };
    std::unordered_map<std::string, Place> lastPlaces;
    // The project's and each timecode's frame rate in the last run.
    std::vector<std::optional<double>> lastRates;
};
} // namespace tvrn::ui
