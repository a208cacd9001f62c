// The main window runs the reconciliation batch about every 2 s while nothing can be redone. This is
// the batch over a large synced show, 10 timecodes of 20 cue lists of 100 cues (200 tracks, 20,000
// cues): once with nothing to repair, once right after 1% of the cues were pasted.

#include "host/ReaperApi.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "support/ReconcilerFixture.h"
#include "support/UserEdits.h"
#include "writers/Reconciler.h"

#include <benchmark/benchmark.h>

namespace tvrn
{
namespace
{
constexpr testing::ShowShape largeShow{10, 20, 100, true};
constexpr int cues = largeShow.timecodes * largeShow.listsPerTimecode * largeShow.cuesPerList;

// The show as the writers and one batch leave it.
void settle(sim::SimReaper& sim, const ReaperApi& api)
{
    sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
    testing::ProjectBuilder(sim).show(largeShow);
    Reconciler(api).runBatch();
}

// The middle cue of every cue list, copied and pasted with Command+V after the list's last cue.
std::vector<sim::SimItem*> pasteOnePercent(sim::SimReaper& sim, testing::UserEdits& user)
{
    auto& project = sim.activeProject();
    std::vector<sim::SimItem*> middles;
    sim::SimTrack* first = nullptr;
    for (int i = 0; i < project.trackCount(); ++i)
        if (auto* track = project.track(i); track->itemCount() == largeShow.cuesPerList)
        {
            first = first == nullptr ? track : first;
            middles.push_back(track->item(largeShow.cuesPerList / 2));
        }
    user.copy(middles);
    user.pasteWithCommandV(first, 2.0 * largeShow.cuesPerList + 100.0);
    return project.selectedItems();
}

// What one batch asks of REAPER, counted with the call log on.
void countCalls(benchmark::State& state, sim::SimReaper& sim, const Reconciler& reconciler)
{
    sim.calls().setRecording(true);
    sim.calls().clear();
    const auto report = reconciler.runBatch();
    state.counters["reaperCalls"] = static_cast<double>(sim.calls().all().size());
    state.counters["writeCalls"] = static_cast<double>(testing::changingCalls(sim.calls().all()).size());
    state.counters["recordsParsed"] = report.recordsParsed;
    sim.calls().setRecording(false);
}

void batchWithNothingToRepair(benchmark::State& state)
{
    sim::SimReaper sim;
    const ReaperApi api(sim.pluginInfo());
    settle(sim, api);
    const Reconciler reconciler(api);
    countCalls(state, sim, reconciler);
    for (auto _ : state)
    {
        const auto report = reconciler.runBatch();
        benchmark::DoNotOptimize(report.ghostChanges);
    }
    state.counters["cues"] = cues;
}
BENCHMARK(batchWithNothingToRepair)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void batchAfterOnePercentPasted(benchmark::State& state)
{
    sim::SimReaper sim;
    const ReaperApi api(sim.pluginInfo());
    settle(sim, api);
    const Reconciler reconciler(api);
    testing::UserEdits user(sim);
    sim.calls().setRecording(false);
    int repaired = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const auto pasted = pasteOnePercent(sim, user);
        state.ResumeTiming();
        const auto report = reconciler.runBatch();
        state.PauseTiming();
        repaired = report.stateCopies + report.references;
        // Back to the show in order: the pasted cues go, and a batch takes their records.
        user.removeItems(pasted);
        reconciler.runBatch();
        state.ResumeTiming();
    }
    const auto pasted = pasteOnePercent(sim, user);
    countCalls(state, sim, reconciler);
    state.counters["pastedCues"] = static_cast<double>(pasted.size());
    state.counters["cues"] = cues;
    benchmark::DoNotOptimize(repaired);
}
BENCHMARK(batchAfterOnePercentPasted)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace
} // namespace tvrn
