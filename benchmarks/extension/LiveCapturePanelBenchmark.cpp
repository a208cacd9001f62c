// The Live Capture window polls REAPER on its main thread every 500 ms while it is open: its poll on
// a large synced show, 10 timecodes of 20 cue lists of 100 cues (200 cue-list tracks, 20,000 cues),
// with nothing changed, must stay far below a frame.

#include "capture/CaptureController.h"
#include "capture/LiveCapturePanel.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <benchmark/benchmark.h>

namespace tvrn
{
namespace
{
void liveCapturePollWithNothingChanged(benchmark::State& state)
{
    sim::SimReaper sim;
    testing::ProjectBuilder(sim).show({10, 20, 100, true});
    sim.calls().setRecording(false);
    ReaperApi api{sim.pluginInfo()};
    ProjectReader reader{api};
    ProjectWriter writer{api};
    capture::CaptureController controller(api, reader, writer);
    ui::LiveCapturePanel panel(api, reader, controller);
    panel.timerCallback();
    const auto signature = panel.signature();
    for (auto _ : state)
        panel.timerCallback();
    if (panel.signature() != signature)
        state.SkipWithError("the poll saw a change");
    state.counters["tracks"] = static_cast<double>(sim.activeProject().trackCount());
}
BENCHMARK(liveCapturePollWithNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
} // namespace
} // namespace tvrn
