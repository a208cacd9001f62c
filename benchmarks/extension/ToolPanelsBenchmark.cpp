// The Renumber Cues and Track Visibility windows poll REAPER on its main thread while they are open:
// their ticks on a large synced show, 10 timecodes of 20 cue lists of 100 cues (200 cue-list tracks,
// 20,000 cues), with nothing changed; and one renumbering of a cue list of 20,000 cues through the
// Renumber Cues window.

#include "BuiltShow.h"
#include "ui/tools/RenumberCuesPanel.h"
#include "ui/tools/TrackVisibilityPanel.h"

#include <benchmark/benchmark.h>

namespace tvrn
{
namespace
{
constexpr testing::ShowShape largeShow{10, 20, 100, true};

void renumberCuesTickWithNothingChanged(benchmark::State& state)
{
    BuiltShow show(largeShow);
    ui::RenumberCuesPanel panel(show.reader, show.writer, nullptr);
    panel.timerCallback();
    for (auto _ : state)
        panel.timerCallback();
    state.counters["cues"] = 20000;
}
BENCHMARK(renumberCuesTickWithNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void trackVisibilityPollWithNothingChanged(benchmark::State& state)
{
    BuiltShow show(largeShow);
    ui::TrackVisibilityPanel panel(show.api, show.reader);
    panel.timerCallback();
    for (auto _ : state)
        panel.timerCallback();
    state.counters["tracks"] = static_cast<double>(show.sim.activeProject().trackCount());
}
BENCHMARK(trackVisibilityPollWithNothingChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void renumber20000CuesThroughThePanel(benchmark::State& state)
{
    BuiltShow show({1, 1, 20000, true});
    ui::RenumberCuesPanel panel(show.reader, show.writer, nullptr);
    double first = 1.0;
    for (auto _ : state)
    {
        first += 100000.0;
        panel.firstNumberField().setText(juce::String(first), juce::dontSendNotification);
        panel.renumber();
        if (!panel.statusLine().getText().startsWith("Renumbered 20000"))
            state.SkipWithError(panel.statusLine().getText().toRawUTF8());
    }
    state.counters["cues"] = 20000;
}
BENCHMARK(renumber20000CuesThroughThePanel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
} // namespace
} // namespace tvrn
