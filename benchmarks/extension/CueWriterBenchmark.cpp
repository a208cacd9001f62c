// Renumbering a long cue list in one step: the Renumber Cues window and the diagnostics window do it
// for whole tracks. The REAPER calls per cue must stay flat as the list grows.

#include "host/ReaperApi.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "writers/CueWriter.h"

#include "WriteBenchmark.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tvrn
{
namespace
{
// A cue list of count cues numbered 1, 2, ... one second apart, stored as the writers store them.
std::string buildCueList(sim::SimReaper& sim, int count)
{
    testing::ProjectBuilder build(sim);
    auto* track = build.cueList(TrackType::CueList, "Show");
    for (int i = 0; i < count; ++i)
        build.cue(track, i, i + 1, "Cue " + std::to_string(i + 1));
    return track->guid();
}

template <typename Renumber> void renumber(benchmark::State& state, Renumber run)
{
    const int count = static_cast<int>(state.range(0));
    benchmarkWrite(
        state, count, [count](sim::SimReaper& sim) { return buildCueList(sim, count); },
        [&run](const ReaperApi& api, const std::string& trackGuid)
        { return run(CueWriter(api), trackGuid); });
}

void renumberCuesOnTrack(benchmark::State& state)
{
    renumber(state, [](const CueWriter& writer, const std::string& track)
             { return writer.renumberCuesOnTrack(track, 101.0); });
}

void renumberCuesInARange(benchmark::State& state)
{
    CueWriter::RenumberScope scope;
    scope.from = 0.0;
    renumber(state, [scope](const CueWriter& writer, const std::string& track)
             { return writer.renumberCues(track, 10.0, 10.0, scope); });
}
} // namespace

BENCHMARK(renumberCuesOnTrack)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(renumberCuesInARange)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
} // namespace tvrn
