// The Diagnostics window polls REAPER on its main thread while it is open: its tick on a large synced
// show, 10 timecodes of 20 cue lists of 100 cues (200 cue-list tracks, 20,000 cues), with nothing
// changed; each fourth tick also cleans orphans and migrates timecode folders.

#include "BuiltShow.h"
#include "ui/diagnostics/MainPanel.h"

#include <benchmark/benchmark.h>

namespace tvrn
{
namespace
{
constexpr testing::ShowShape largeShow{10, 20, 100, true};

void diagnosticsTickWithNothingChanged(benchmark::State& state)
{
    BuiltShow show(largeShow);
    ui::MainPanel panel(show.reader, show.writer);
    panel.stopTimer();
    for (int i = 0; i < 4; ++i)
        panel.timerCallback();
    for (auto _ : state)
        panel.timerCallback();
    state.counters["cues"] = 20000;
}
BENCHMARK(diagnosticsTickWithNothingChanged)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
} // namespace
} // namespace tvrn
