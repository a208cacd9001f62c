// The assembled main window's work on REAPER's main thread for a large synced show, 10 timecodes of
// 20 cue lists of 100 cues (200 cue-list tracks, 20,000 cues), with a cue selected: a refresh pass
// with nothing changed, the clock's part of a tick, the whole tick as the timer runs it, a refresh
// pass after one cue was renamed (the editors shown again included), and the reconciliation batch
// with the window's own step (spacing and chaining) as the tick runs it: the first after the project
// was opened, with nothing changed since the last, and after one cue was dragged. As in REAPER, the
// simulator keeps no call log; the calls are only counted.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "support/UserEdits.h"
#include "ui/MainContent.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace tvrn
{
namespace
{
constexpr testing::ShowShape largeShow{10, 20, 100, true};

struct LargeWindow
{
    LargeWindow()
    {
        // As on a machine with the extension installed.
        sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
        testing::ProjectBuilder(sim).show(largeShow);
        auto& project = sim.activeProject();
        for (int i = 0; i < project.trackCount() && list == nullptr; ++i)
            if (project.track(i)->itemCount() == largeShow.cuesPerList)
                list = project.track(i);
        cue = list->item(largeShow.cuesPerList / 2);
        list->setSelected(true);
        cue->setValue("B_UISEL", 1.0);
        sim.host().cursorContext = 1;
        sim.calls().setRecording(false);
        ui::MainContent::Outside outside;
        outside.gma3SyncOpen = [] { return false; };
        outside.liveCaptureOpen = [] { return false; };
        outside.trackVisibilityOpen = [] { return false; };
        content = std::make_unique<ui::MainContent>(api, reader, writer, LtcReaderBridge::Options{0, {}},
                                                    std::move(outside));
        content->setBounds(0, 0, 900, 400);
        content->stopTimer();
        content->refresh(false);
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectReader reader{api};
    ProjectWriter writer{api};
    // The REAPER calls and project reads of one reconciliation batch.
    void countBatch(benchmark::State& state)
    {
        const auto before = sim.calls().callsMade();
        content->runReconciliation();
        state.counters["reaperCalls"] = static_cast<double>(sim.calls().callsMade() - before);
    }

    sim::SimTrack* list = nullptr;
    sim::SimItem* cue = nullptr;
    std::unique_ptr<ui::MainContent> content;
};

void mainWindowPassWithNothingChanged(benchmark::State& state)
{
    LargeWindow window;
    for (auto _ : state)
        window.content->refresh(false);
}
BENCHMARK(mainWindowPassWithNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void mainWindowClockTick(benchmark::State& state)
{
    LargeWindow window;
    for (auto _ : state)
        window.content->refreshClock();
}
BENCHMARK(mainWindowClockTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The timer's callback as it comes, refresh passes and batches among the ticks, with nothing changed.
void mainWindowWholeTick(benchmark::State& state)
{
    LargeWindow window;
    // The first batch gives the show its ghosts; the second finds nothing to do.
    window.content->runReconciliation();
    window.content->runReconciliation();
    const auto before = window.sim.calls().callsMade();
    const auto writes = window.api.projectWrites();
    std::size_t ticks = 0;
    for (auto _ : state)
    {
        window.content->timerCallback();
        ++ticks;
    }
    state.counters["reaperCallsPerTick"] =
        static_cast<double>(window.sim.calls().callsMade() - before) / static_cast<double>(ticks);
    state.counters["writes"] = static_cast<double>(window.api.projectWrites() - writes);
}
BENCHMARK(mainWindowWholeTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

void mainWindowFirstBatch(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            LargeWindow window;
            state.ResumeTiming();
            window.content->runReconciliation();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(mainWindowFirstBatch)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(3);

void mainWindowBatchWithNothingChanged(benchmark::State& state)
{
    LargeWindow window;
    window.content->runReconciliation();
    window.content->runReconciliation();
    window.countBatch(state);
    for (auto _ : state)
        window.content->runReconciliation();
}
BENCHMARK(mainWindowBatchWithNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The selected cue dragged by a second and back again, one drag before each batch.
void mainWindowBatchAfterOneDrag(benchmark::State& state)
{
    LargeWindow window;
    testing::UserEdits user(window.sim);
    window.content->runReconciliation();
    const double home = window.cue->position();
    bool away = false;
    const auto drag = [&]
    {
        away = !away;
        user.moveItem(window.cue, window.list, away ? home + 0.5 : home);
    };
    for (auto _ : state)
    {
        state.PauseTiming();
        drag();
        // The refresh passes between batches have read the project since.
        window.content->refresh(false);
        state.ResumeTiming();
        window.content->runReconciliation();
    }
    drag();
    window.content->refresh(false);
    window.countBatch(state);
}
BENCHMARK(mainWindowBatchAfterOneDrag)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One user edit before each batch, undone (with a batch of its own) before the next, untimed.
void batchAfterEachEdit(benchmark::State& state,
                        const std::function<void(LargeWindow&, testing::UserEdits&)>& edit)
{
    LargeWindow window;
    testing::UserEdits user(window.sim);
    window.content->runReconciliation();
    window.content->runReconciliation();
    for (auto _ : state)
    {
        state.PauseTiming();
        edit(window, user);
        window.content->refresh(false);
        state.ResumeTiming();
        window.content->runReconciliation();
        state.PauseTiming();
        user.undo();
        window.content->refresh(false);
        window.content->runReconciliation();
        state.ResumeTiming();
    }
    edit(window, user);
    window.content->refresh(false);
    window.countBatch(state);
}

void mainWindowBatchAfterOnePaste(benchmark::State& state)
{
    batchAfterEachEdit(state,
                       [](LargeWindow& window, testing::UserEdits& user)
                       {
                           user.copy({window.cue});
                           user.pasteWithCommandV(window.list, window.cue->position() + 0.25);
                       });
}
BENCHMARK(mainWindowBatchAfterOnePaste)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void mainWindowBatchAfterOneDeletion(benchmark::State& state)
{
    batchAfterEachEdit(state, [](LargeWindow& window, testing::UserEdits& user)
                       { user.removeItems({window.list->item(window.list->itemCount() / 3)}); });
}
BENCHMARK(mainWindowBatchAfterOneDeletion)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void mainWindowBatchAfterOneTrackDuplicated(benchmark::State& state)
{
    batchAfterEachEdit(state,
                       [](LargeWindow& window, testing::UserEdits& user) { user.duplicate(window.list); });
}
BENCHMARK(mainWindowBatchAfterOneTrackDuplicated)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void mainWindowPassAfterOneCueRenamed(benchmark::State& state)
{
    LargeWindow window;
    const std::string listGuid = window.list->guid();
    const std::string cueGuid = window.cue->guid();
    int edits = 0;
    bool failed = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++edits;
        failed = failed || !window.writer
                                .editCue(listGuid, cueGuid, "Edit " + std::to_string(edits), std::nullopt,
                                         std::nullopt, std::nullopt, std::nullopt)
                                .ok;
        state.ResumeTiming();
        window.content->refresh(false);
    }
    if (failed)
        state.SkipWithError("the edit failed");
}
BENCHMARK(mainWindowPassAfterOneCueRenamed)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
} // namespace
} // namespace tvrn
