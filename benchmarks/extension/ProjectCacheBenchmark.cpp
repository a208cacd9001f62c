// The main window ticks once per clock frame on REAPER's main thread and makes a refresh pass about
// every 250 ms; REAPER's interface waits for both. These are the reads of a large synced show, 10
// timecodes of 20 cue lists of 100 cues (200 cue-list tracks, 20,000 cues): a refresh pass with
// nothing changed, a tick between refresh passes, and a refresh pass after one cue was edited.

#include "host/ReaperApi.h"
#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "support/UserEdits.h"
#include "writers/CueWriter.h"
#include "writers/Reconciler.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tvrn
{
namespace
{
constexpr testing::ShowShape largeShow{10, 20, 100, true};
constexpr int cueCount = largeShow.timecodes * largeShow.listsPerTimecode * largeShow.cuesPerList;

// The show with the user at work on a cue: its item selected, in the items context.
struct LargeShow
{
    LargeShow()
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
    }

    std::size_t cuesIn(const ProjectSnapshot& snapshot) const
    {
        std::size_t cues = 0;
        for (const auto& track : snapshot.tracks)
            cues += track.items.size();
        return cues;
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectReader reader{api};
    ProjectCache cache{api, reader};
    sim::SimTrack* list = nullptr;
    sim::SimItem* cue = nullptr;
};

void refreshWithNothingChanged(benchmark::State& state)
{
    LargeShow show;
    show.cache.readRefresh();
    bool reread = false;
    for (auto _ : state)
    {
        const RefreshReading pass = show.cache.readRefresh();
        reread = reread || pass.reread;
        benchmark::DoNotOptimize(pass.snapshot.get());
    }
    if (reread || show.cuesIn(*show.cache.snapshot()) != cueCount)
        state.SkipWithError("the pass read the project again");
    state.counters["cues"] = cueCount;
}
BENCHMARK(refreshWithNothingChanged)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// What a tick reads between refresh passes: the selection for the clock, the project's time offset
// for Art-Net project time, and the selected items for the ghosts it deselects.
void tickBetweenRefreshPasses(benchmark::State& state)
{
    LargeShow show;
    std::string path;
    const Reconciler reconciler(show.api);
    for (auto _ : state)
    {
        const SelectionContext selection = show.reader.readSelection();
        const double offset = show.api.projectTimeOffset(show.api.currentProject(path));
        benchmark::DoNotOptimize(selection.position + offset);
        benchmark::DoNotOptimize(reconciler.deselectTimecodeGhosts());
    }
    state.counters["cues"] = cueCount;
}
BENCHMARK(tickBetweenRefreshPasses)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// Argument 0: the cue renamed in the cue editor (the cue writer's edit, one undo state); 1: its item
// dragged along its track in REAPER (one undo state, no record changed).
void refreshAfterOneCueEdited(benchmark::State& state)
{
    LargeShow show;
    const CueWriter writer(show.api);
    testing::UserEdits user(show.sim);
    const std::string listGuid = show.list->guid();
    const std::string cueGuid = show.cue->guid();
    const double position = show.cue->position();
    show.cache.readRefresh();
    int edits = 0;
    bool missed = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++edits;
        if (state.range(0) == 0)
            missed = missed || !writer
                                    .editCue(listGuid, cueGuid, "Edit " + std::to_string(edits), std::nullopt,
                                             std::nullopt, std::nullopt, std::nullopt)
                                    .ok;
        else
            user.moveItem(show.cue, show.list, position + 0.25 * (edits % 2));
        state.ResumeTiming();
        const RefreshReading pass = show.cache.readRefresh();
        missed = missed || !pass.reread;
        benchmark::DoNotOptimize(pass.snapshot.get());
    }
    if (missed || *show.cache.snapshot() != show.reader.readCurrentProject())
        state.SkipWithError("the pass missed the edit");
    state.counters["cues"] = cueCount;
}
BENCHMARK(refreshAfterOneCueEdited)
    ->ArgName("movedInReaper")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Where a read again spends its time: every record's bytes compared, none decoded...
void readAgainWithNothingToDecode(benchmark::State& state)
{
    LargeShow show;
    show.cache.snapshot();
    for (auto _ : state)
    {
        show.cache.invalidate();
        benchmark::DoNotOptimize(show.cache.snapshot().get());
    }
    state.counters["cues"] = cueCount;
}
BENCHMARK(readAgainWithNothingToDecode)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// ...and the REAPER calls alone that any read of the project makes: the cue records enumerated, and
// each item's GUID, position and length.
void reaperCallsOfARead(benchmark::State& state)
{
    LargeShow show;
    std::string path;
    std::string key;
    std::string value;
    for (auto _ : state)
    {
        std::size_t bytes = 0;
        for (int i = 0; show.api.enumProjectExtState(nullptr, "ZOLV_Tavrin_Cues", i, key, value); ++i)
            bytes += value.size();
        ReaProject* project = show.api.currentProject(path);
        double sum = 0.0;
        for (int t = 0; t < show.api.trackCount(project); ++t)
        {
            MediaTrack* track = show.api.track(project, t);
            for (int i = 0; i < show.api.itemCount(track); ++i)
            {
                MediaItem* item = show.api.item(track, i);
                bytes += show.api.itemGuid(item).size();
                sum += show.api.itemValue(item, "D_POSITION") + show.api.itemValue(item, "D_LENGTH");
            }
        }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["cues"] = cueCount;
}
BENCHMARK(reaperCallsOfARead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace
} // namespace tvrn
