// An edit batch from the timeline editor that fills a cue list: every cue is its own write inside
// the batch's one undo block, named by a ref of its own. The REAPER calls per cue stay flat as the
// batch grows: the batch's creations share a view of the track instead of each reading it whole
// (number, chained lengths, references).

#include "host/ReaperApi.h"
#include "link/ProjectApply.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <string>

namespace tvrn
{
namespace
{
// count cue creations on the track, numbered 1, 2, ... one second apart.
juce::var cueCreations(const std::string& trackGuid, int count)
{
    juce::Array<juce::var> ops;
    for (int i = 0; i < count; ++i)
    {
        juce::DynamicObject::Ptr op(new juce::DynamicObject());
        op->setProperty("op", "cue.create");
        op->setProperty("ref", "c" + juce::String(i));
        op->setProperty("track", juce::String(trackGuid));
        op->setProperty("name", "Cue " + juce::String(i + 1));
        op->setProperty("number", i + 1);
        op->setProperty("position", static_cast<double>(i));
        op->setProperty("duration", 1.0);
        ops.add(juce::var(op.get()));
    }
    return ops;
}

bool allOk(const juce::var& reply, int count)
{
    const auto* results = reply["results"].getArray();
    if (results == nullptr || results->size() != count || reply["created"].size() != count)
        return false;
    for (const auto& result : *results)
        if (!static_cast<bool>(result["ok"]))
            return false;
    return true;
}

void cueCreationBatch(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    double calls = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            sim::SimReaper sim;
            sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
            const ReaperApi api(sim.pluginInfo());
            testing::ProjectBuilder build(sim);
            const juce::var ops = cueCreations(build.cueList(TrackType::CueList, "Show")->guid(), count);
            // REAPER keeps no call log: the calls are only counted.
            sim.calls().setRecording(false);
            sim.calls().clear();
            state.ResumeTiming();
            const juce::var reply = link::ProjectApply(api).apply(sim.activeProject().handle(), ops);
            state.PauseTiming();
            if (!allOk(reply, count))
                state.SkipWithError("a cue of the batch was not created");
            calls = static_cast<double>(sim.calls().callsMade());
        }
        state.ResumeTiming();
    }
    state.counters["reaperCalls"] = calls;
    state.counters["callsPerCue"] = calls / count;
    state.SetComplexityN(count);
}
} // namespace

BENCHMARK(cueCreationBatch)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();
} // namespace tvrn
