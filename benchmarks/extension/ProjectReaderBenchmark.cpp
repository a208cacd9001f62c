// The main window reads the whole project every 250 ms; this is the read of a large show.

#include "host/ReaperApi.h"
#include "model/FastRecordReader.h"
#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tvrn
{
namespace
{
constexpr int timecodeCount = 10;
constexpr int tracksPerTimecode = 20;
constexpr int cuesPerTrack = 100;

void readLargeShow(benchmark::State& state)
{
    sim::SimReaper sim;
    // In a synced show every cue list is bound to a console sequence and every cue to a console cue.
    testing::ProjectBuilder(sim).show({timecodeCount, tracksPerTimecode, cuesPerTrack, state.range(0) != 0});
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

// The JSON part of that read: the same show's cue and track records decoded from their texts, as
// the read hands them to the reader (copied into one string with room after it).
void decodeLargeShowRecords(benchmark::State& state)
{
    sim::SimReaper sim;
    testing::ProjectBuilder(sim).show({timecodeCount, tracksPerTimecode, cuesPerTrack, state.range(0) != 0});
    sim.calls().setRecording(false);
    ReaperApi api(sim.pluginInfo());
    const auto section = [&api](const char* name)
    {
        std::vector<std::string> texts;
        std::string key;
        std::string value;
        for (int index = 0; api.enumProjectExtState(nullptr, name, index, key, value); ++index)
            texts.push_back(value);
        return texts;
    };
    const std::vector<std::string> cues = section(legacy::cuesSection);
    const std::vector<std::string> tracks = section(legacy::tracksSection);
    FastRecordReader reader;
    std::string text;
    text.reserve(16384);
    std::size_t decoded = 0;
    for (auto _ : state)
    {
        decoded = 0;
        for (const auto& cue : cues)
        {
            text = cue;
            legacy::CueRecordValues values;
            decoded += reader.cue(text, values) == FastRecordReader::Outcome::decoded ? 1 : 0;
            benchmark::DoNotOptimize(values);
        }
        for (const auto& record : tracks)
        {
            text = record;
            SequenceTrack track;
            decoded += reader.track(text, track) == FastRecordReader::Outcome::decoded ? 1 : 0;
            benchmark::DoNotOptimize(track);
        }
    }
    if (decoded != cues.size() + tracks.size() || cues.empty())
        state.SkipWithError("a record was left to JUCE's values");
    state.counters["perRecord"] =
        benchmark::Counter(static_cast<double>(decoded),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(decodeLargeShowRecords)
    ->ArgName("bound")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
} // namespace
} // namespace tvrn
