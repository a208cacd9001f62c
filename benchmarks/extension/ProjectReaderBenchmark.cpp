// The main window reads the whole project every 250 ms; this is the read of a large show.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <benchmark/benchmark.h>

namespace tvrn
{
namespace
{
constexpr int timecodeCount = 10;
constexpr int tracksPerTimecode = 20;
constexpr int cuesPerTrack = 100;

void readLargeShow(benchmark::State& state)
{
    sim::SimReaper sim;
    // In a synced show every cue list is bound to a console sequence and every cue to a console cue.
    testing::ProjectBuilder(sim).show({timecodeCount, tracksPerTimecode, cuesPerTrack, state.range(0) != 0});
    sim.calls().setRecording(false);
    ReaperApi api(sim.pluginInfo());
    ProjectReader reader(api);
    std::size_t cues = 0;
    for (auto _ : state)
    {
        const ProjectSnapshot snapshot = reader.readCurrentProject();
        cues = 0;
        for (const auto& track : snapshot.tracks)
            cues += track.items.size();
        benchmark::DoNotOptimize(cues);
    }
    if (cues != static_cast<std::size_t>(timecodeCount * tracksPerTimecode * cuesPerTrack))
        state.SkipWithError("the snapshot lost cues");
    state.counters["cues"] = static_cast<double>(cues);
    state.counters["perCue"] =
        benchmark::Counter(static_cast<double>(cues),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Argument 1: every cue list and cue bound to the console; 0: none bound.
BENCHMARK(readLargeShow)
    ->ArgName("bound")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
} // namespace
} // namespace tvrn
