// The main window reads the whole project every 250 ms; this is the read of a large show.

#include "host/ReaperApi.h"
#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "sim/SimReaper.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tvrn
{
namespace
{
constexpr int timecodeCount = 10;
constexpr int tracksPerTimecode = 20;
constexpr int cuesPerTrack = 100;

juce::var parsed(const std::string& text)
{
    return *legacy::parseObject(text);
}

// In a synced show every cue list is bound to a console sequence and every cue to a console cue.
std::string trackRecord(const SequenceTrack& track, bool bound)
{
    if (!bound)
        return *legacy::encodeTrackUpdate(parsed("{}"), track);
    const std::string base = "{\"gma3Sync\": {\"gma3\": {\"gma3TrackGUID\": \"trk-" + track.name +
                             "\", \"gma3SequenceGUID\": \"seq-" + track.name +
                             "\", \"gma3SequenceAddress\": "
                             "\"Sequence " +
                             track.name + "\"}}}";
    return *legacy::encodeTrackUpdate(parsed(base), track);
}

std::string cueRecord(const CueEvent& cue, const std::string& trackGuid, bool bound)
{
    if (!bound)
        return *legacy::encodeCueUpdate(parsed("{}"), cue, trackGuid, std::nullopt);
    const std::string base =
        "{\"gma3Sync\": {\"events\": {\"go\": {\"role\": \"go\", \"gma3CueGUID\": \"cue-" + cue.name +
        "\", \"gma3CueAddress\": \"Cue " + cue.name +
        "\", \"token\": \"Go+\", \"status\": \"synced\", \"time\": " + std::to_string(cue.position) + "}}}}";
    return *legacy::encodeCueUpdate(parsed(base), cue, trackGuid, std::nullopt);
}

void buildShow(sim::SimReaper& sim, bool bound)
{
    sim::SimProject& project = sim.activeProject();
    for (int t = 0; t < timecodeCount; ++t)
    {
        Timecode timecode;
        timecode.guid = sim::guidText(sim.world().guids.next());
        timecode.name = "Song " + std::to_string(t + 1);
        timecode.number = t + 1;
        timecode.fps = 25;
        sim::SimTrack* folder = project.addTrack(timecode.name);
        folder->setValue("I_FOLDERDEPTH", 1);
        timecode.folderTrackGUID = folder->guid();
        project.extState().set(legacy::timecodesSection, timecode.guid,
                               *legacy::encodeTimecodeUpdate(parsed("{}"), timecode));
        for (int s = 0; s < tracksPerTimecode; ++s)
        {
            SequenceTrack track;
            track.type = TrackType::CueList;
            track.num = t * tracksPerTimecode + s + 1;
            track.name = std::to_string(static_cast<int>(*track.num));
            track.page = 1;
            track.exec = 100 + s;
            track.tc = timecode.guid;
            sim::SimTrack* made = project.addTrack(track.name);
            made->setValue("I_FOLDERDEPTH", s + 1 == tracksPerTimecode ? -1 : 0);
            track.guid = made->guid();
            const std::string record = trackRecord(track, bound);
            project.extState().set(legacy::tracksSection, track.guid, record);
            made->setString(legacy::objectCopyKey, record);
            for (int c = 0; c < cuesPerTrack; ++c)
            {
                CueEvent cue;
                cue.position = 2.0 * c;
                cue.duration = 2.0;
                cue.cueNumber = c + 1;
                cue.name = "Cue " + std::to_string(c + 1);
                sim::SimItem* item = made->addItem(cue.position, cue.duration);
                cue.guid = item->guid();
                item->setString("P_NOTES", cue.name + "\n[Cue: " + std::to_string(c + 1) + "]\n ");
                const std::string text = cueRecord(cue, track.guid, bound);
                project.extState().set(legacy::cuesSection, cue.guid, text);
                item->setString(legacy::objectCopyKey, text);
            }
        }
    }
}

void readLargeShow(benchmark::State& state)
{
    sim::SimReaper sim;
    buildShow(sim, state.range(0) != 0);
    sim.calls().setRecording(false);
    ReaperApi api(sim.pluginInfo());
    ProjectReader reader(api);
    std::size_t cues = 0;
    for (auto _ : state)
    {
        const ProjectSnapshot snapshot = reader.readCurrentProject();
        cues = 0;
        for (const auto& track : snapshot.tracks)
            cues += track.items.size();
        benchmark::DoNotOptimize(cues);
    }
    if (cues != static_cast<std::size_t>(timecodeCount * tracksPerTimecode * cuesPerTrack))
        state.SkipWithError("the snapshot lost cues");
    state.counters["cues"] = static_cast<double>(cues);
    state.counters["perCue"] =
        benchmark::Counter(static_cast<double>(cues),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Argument 1: every cue list and cue bound to the console; 0: none bound.
BENCHMARK(readLargeShow)
    ->ArgName("bound")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
} // namespace
} // namespace tvrn
