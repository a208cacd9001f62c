// The main window reads the whole project every 250 ms; this is the read of a large show.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tvrn
{
namespace
{
constexpr int timecodeCount = 10;
constexpr int tracksPerTimecode = 20;
constexpr int cuesPerTrack = 100;

// In a synced show every cue list is bound to a console sequence and every cue to a console cue.
void bind(SequenceTrack& track)
{
    track.gma3TrackGUID = "trk-" + track.name;
    track.gma3SequenceGUID = "seq-" + track.name;
    track.gma3SequenceAddress = "Sequence " + track.name;
}

void bind(CueEvent& cue)
{
    EventBinding go;
    go.role = "go";
    go.gma3CueGUID = "cue-" + cue.name;
    go.gma3CueAddress = "Cue " + cue.name;
    go.token = "Go+";
    go.status = "synced";
    go.time = cue.position;
    cue.gma3Events.emplace("go", go);
}

void buildShow(sim::SimReaper& sim, bool bound)
{
    testing::ProjectBuilder build(sim);
    for (int t = 0; t < timecodeCount; ++t)
    {
        Timecode timecode;
        timecode.name = "Song " + std::to_string(t + 1);
        timecode.number = t + 1;
        timecode.fps = 25;
        const auto timecodeGuid = build.timecode(timecode);
        for (int s = 0; s < tracksPerTimecode; ++s)
        {
            SequenceTrack track;
            track.type = TrackType::CueList;
            track.num = t * tracksPerTimecode + s + 1;
            track.name = std::to_string(static_cast<int>(*track.num));
            track.page = 1;
            track.exec = 100 + s;
            track.tc = timecodeGuid;
            if (bound)
                bind(track);
            auto* made = build.sequence(track);
            for (int c = 0; c < cuesPerTrack; ++c)
            {
                CueEvent cue;
                cue.position = 2.0 * c;
                cue.duration = 2.0;
                cue.cueNumber = c + 1;
                cue.name = "Cue " + std::to_string(c + 1);
                if (bound)
                    bind(cue);
                build.cue(made, cue);
            }
        }
    }
}

void readLargeShow(benchmark::State& state)
{
    sim::SimReaper sim;
    buildShow(sim, state.range(0) != 0);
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
