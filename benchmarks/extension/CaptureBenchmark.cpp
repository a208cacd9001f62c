// Live capture at show scale while REAPER plays: a tap key's cue and a held key's release must each
// stay well inside a frame, since the keyboard hook runs them on REAPER's main thread. Argument 0:
// every capture its own undo state, whose snapshot of the whole project the simulated REAPER takes
// on the spot; 1: shared undo, one state when the take ends (outside the timing).

#include "capture/CaptureController.h"
#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace tvrn
{
namespace
{
constexpr capture::KeyBinding tapKey{'T', 0, true};

// 4 timecodes of 50 cue lists with 100 cues each, two seconds apart: 200 cue lists, 20,000 cues.
struct PlayingShow
{
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<sim::SimTrack*> lists;
    int next = 0;

    PlayingShow()
    {
        sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
        testing::ProjectBuilder(sim).show({4, 50, 100, false});
        auto& project = sim.activeProject();
        for (const auto& track : reader.readCurrentProject().tracks)
            for (int i = 0; i < project.trackCount(); ++i)
                if (project.track(i)->guid() == track.guid)
                    lists.push_back(project.track(i));
        project.settings().playState = 1;
        sim.calls().setRecording(false);
    }

    // The next cue list selected, the play position between two of its cues that no capture used yet.
    void moveOn()
    {
        auto& project = sim.activeProject();
        for (auto* list : lists)
            list->setSelected(false);
        const int index = next++;
        lists[static_cast<std::size_t>(index) % lists.size()]->setSelected(true);
        const int gap = (index / static_cast<int>(lists.size())) % 99;
        project.settings().playPosition =
            2.0 * gap + 0.7 + 0.001 * (index / (99 * static_cast<int>(lists.size())));
    }
};

void tapCapture(benchmark::State& state)
{
    PlayingShow show;
    capture::CaptureController controller(show.api, show.reader, show.writer);
    controller.setTapLength(MusicalLength::Quarter);
    controller.setSharedUndo(state.range(0) != 0);
    controller.setArmed(true);
    for (auto _ : state)
    {
        state.PauseTiming();
        show.moveOn();
        state.ResumeTiming();
        controller.handleKey(tapKey, true);
        state.PauseTiming();
        controller.handleKey(tapKey, false);
        if (!controller.lastResult().ok)
            state.SkipWithError(controller.lastResult().message.c_str());
        state.ResumeTiming();
    }
}

void keyHoldFinish(benchmark::State& state)
{
    PlayingShow show;
    capture::CaptureController controller(show.api, show.reader, show.writer);
    controller.setTapLength(MusicalLength::KeyHold);
    controller.setSharedUndo(state.range(0) != 0);
    controller.setArmed(true);
    for (auto _ : state)
    {
        state.PauseTiming();
        show.moveOn();
        controller.handleKey(tapKey, true);
        show.sim.activeProject().settings().playPosition += 0.4;
        state.ResumeTiming();
        controller.handleKey(tapKey, false);
        state.PauseTiming();
        if (!controller.lastResult().ok || controller.lastResult().message != "Cue length updated")
            state.SkipWithError(controller.lastResult().message.c_str());
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(tapCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(keyHoldFinish)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);
} // namespace tvrn
