// Deleting a timecode with everything in its folder: the Delete Timecodes dialog does it for whole
// acts of a show. The REAPER calls per cue must stay flat as the cue lists grow.

#include "host/ReaperApi.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "writers/TimecodeWriter.h"

#include "WriteBenchmark.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tvrn
{
namespace
{
constexpr int cueLists = 20;

// The timecode to delete with its cue lists of cuesPerList cues, then a second timecode with one list
// whose folder depth and header slot the deletion keeps in step.
std::string buildShow(sim::SimReaper& sim, int cuesPerList)
{
    testing::ProjectBuilder build(sim);
    Timecode act;
    act.name = "Act 1";
    act.number = 1;
    const auto deleted = build.timecode(act);
    for (int list = 0; list < cueLists; ++list)
    {
        SequenceTrack track;
        track.type = TrackType::CueList;
        track.name = "List " + std::to_string(list + 1);
        track.num = list + 1;
        track.tc = deleted;
        auto* made = build.sequence(track);
        for (int cue = 0; cue < cuesPerList; ++cue)
            build.cue(made, cue, cue + 1, "Cue " + std::to_string(cue + 1));
    }
    act.guid.clear();
    act.name = "Act 2";
    act.number = 2;
    const auto kept = build.timecode(act);
    SequenceTrack track;
    track.type = TrackType::CueList;
    track.name = "Kept";
    track.tc = kept;
    build.sequence(track);
    auto& project = build.project();
    for (int i = 0; i < project.trackCount(); ++i)
        build.headerEffect(project.track(i));
    return deleted;
}

void deleteTimecode(benchmark::State& state)
{
    const int cuesPerList = static_cast<int>(state.range(0));
    benchmarkWrite(
        state, cuesPerList * cueLists,
        [cuesPerList](sim::SimReaper& sim) { return buildShow(sim, cuesPerList); },
        [](const ReaperApi& api, const std::string& timecode)
        { return TimecodeWriter(api).deleteTimecode(timecode); });
}
} // namespace

BENCHMARK(deleteTimecode)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity();
} // namespace tvrn
