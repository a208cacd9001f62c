#pragma once
// One write per iteration on a fresh simulated REAPER: the project is built untimed, the write is
// timed, and the REAPER calls it made are counted per cue it wrote.

#include "host/ReaperApi.h"
#include "model/WriteResult.h"
#include "sim/SimReaper.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tvrn
{
// build(sim) makes the project and answers what write(api, built) needs.
template <typename Build, typename Write>
void benchmarkWrite(benchmark::State& state, int cues, Build build, Write write)
{
    double calls = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            sim::SimReaper sim;
            // As on a machine with the extension installed.
            sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
            const ReaperApi api(sim.pluginInfo());
            const auto built = build(sim);
            // REAPER holds the project's first undo state from when it loaded it; the simulator
            // takes it at the extension's first call, which is not the write's.
            std::string path;
            api.currentProject(path);
            // REAPER keeps no call log: the calls are counted, not recorded.
            sim.calls().setRecording(false);
            sim.calls().clear();
            state.ResumeTiming();
            const WriteResult result = write(api, built);
            state.PauseTiming();
            if (!result.ok)
                state.SkipWithError(result.message.c_str());
            calls = static_cast<double>(sim.calls().callsMade());
        }
        state.ResumeTiming();
    }
    state.counters["reaperCalls"] = calls;
    state.counters["callsPerCue"] = calls / cues;
    state.SetComplexityN(cues);
}
} // namespace tvrn
