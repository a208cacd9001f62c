// The tool windows' work on REAPER's main thread for a large synced show, 10 timecodes of 20 cue
// lists of 100 cues (200 cue-list tracks, 20,000 cues) with 2,000 markers and regions: a tick of the
// Convert Markers window with nothing changed (through its own project cache), a tick of Move
// Markers, and a reload of Renumber CueLists after one of its actions.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "ui/tools/ConvertMarkersContent.h"
#include "ui/tools/MoveMarkersContent.h"
#include "ui/tools/RenumberCueListsContent.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tvrn
{
namespace
{
constexpr testing::ShowShape largeShow{10, 20, 100, true};
constexpr int markers = 2000;
constexpr int everyRegion = 20;

struct LargeShow
{
    LargeShow()
    {
        testing::ProjectBuilder build(sim);
        build.show(largeShow);
        for (int i = 0; i < markers; ++i)
        {
            const double at = i * 2.0;
            if (i % everyRegion == 0)
                build.region(at, at + 40.0, "Song " + std::to_string(i / everyRegion));
            else
                build.marker(at, "Marker " + std::to_string(i));
        }
        // One cue list selected in REAPER, as the Convert window follows it.
        sim.activeProject().track(1)->setSelected(true);
        sim.calls().setRecording(false);
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectReader reader{api};
    ProjectWriter writer{api};
};

void convertMarkersTickWithNothingChanged(benchmark::State& state)
{
    LargeShow show;
    ui::dialogs::ConvertMarkersContent content(show.reader, show.writer, true, {});
    content.stopTimer();
    content.timerCallback();
    for (auto _ : state)
        content.timerCallback();
}
BENCHMARK(convertMarkersTickWithNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void moveMarkersTick(benchmark::State& state)
{
    LargeShow show;
    ui::dialogs::MoveMarkersContent content(show.reader, show.writer, {});
    content.stopTimer();
    for (auto _ : state)
        content.timerCallback();
}
BENCHMARK(moveMarkersTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// What the window does after an action: every listed track got a new cue-list number.
void renumberCueListsReloadAfterAnAction(benchmark::State& state)
{
    LargeShow show;
    std::vector<std::string> tracks;
    for (const auto& track : show.reader.readCurrentProject().tracks)
        tracks.push_back(track.guid);
    ui::dialogs::RenumberCueListsContent content(show.reader, show.writer, {});
    content.stopTimer();
    double first = 1.0;
    bool failed = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        first += 1000.0;
        failed = failed || !show.writer.renumberCueListNumbers(tracks, first).ok;
        state.ResumeTiming();
        content.reload();
    }
    if (failed)
        state.SkipWithError("the renumbering failed");
}
BENCHMARK(renumberCueListsReloadAfterAnAction)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
} // namespace tvrn
