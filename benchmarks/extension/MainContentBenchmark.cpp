// The assembled main window's work on REAPER's main thread for a large synced show, 10 timecodes of
// 20 cue lists of 100 cues (200 cue-list tracks, 20,000 cues), with a cue selected: a refresh pass
// with nothing changed, the clock's part of a tick, and a refresh pass after one cue was renamed,
// the editors shown again included.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "ui/MainContent.h"

#include <benchmark/benchmark.h>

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
