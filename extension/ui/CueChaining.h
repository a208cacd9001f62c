#pragma once
// The main window's step of the reconciliation batch: cues the user moved or added onto another cue
// of the same track give way by one frame, then the lengths of Cue list and Go+ tracks are chained
// again. Remembers the positions it saw, so that only cues that moved since give way; the first run
// treats every cue as moved. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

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

    // snapshot is the current project, read since the last write: what it holds decides, and a track
    // is read through REAPER only where a cue must move or a length change.
    Changes run(const ProjectSnapshot& snapshot);
    // The number of cues that moved.
    int run() { return run(reader.readCurrentProject()).moved; }

private:
    const ReaperApi& api;
    ProjectReader& reader;
    ProjectWriter& writer;
    struct Seen
    {
        double position = 0.0;
        std::uint64_t run = 0;
        // The position the run before read; none for a cue new in this run.
        std::optional<double> before;
    };
    // Each cue's position as the last run read it, by GUID; a large show has tens of thousands.
    std::unordered_map<std::string, Seen> lastPositions;
    std::uint64_t runs = 0;
};
} // namespace tvrn::ui
