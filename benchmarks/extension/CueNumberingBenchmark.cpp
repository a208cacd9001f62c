// Numbering rules that run on whole cue lists after every cue write and on the periodic passes, so
// they must stay fast on long lists.

#include "writers/CueNumbering.h"

#include <benchmark/benchmark.h>

#include <string>

namespace tvrn
{
namespace
{
// count cues one second apart, numbered in thousandths; every fourth repeats the number before it.
numbering::Cues layeredCueList(int count)
{
    numbering::Cues cues;
    double number = 1.0;
    for (int i = 0; i < count; ++i)
    {
        CueEvent cue;
        cue.guid = "{CUE-" + std::to_string(i) + "}";
        cue.position = i;
        if (i % 4 != 3)
            number += 0.001;
        cue.cueNumber = number;
        cues.push_back(std::move(cue));
    }
    return cues;
}

void cueReferences(benchmark::State& state)
{
    const auto cues = layeredCueList(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(numbering::cueReferences(cues));
    state.SetComplexityN(state.range(0));
}

// The main window spaces the cues of a track on its periodic pass; a well-kept list moves nothing.
void spacedPositions(benchmark::State& state)
{
    const auto cues = layeredCueList(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(numbering::spacedPositions(cues, 1.0 / 25, {}));
    state.SetComplexityN(state.range(0));
}
} // namespace

BENCHMARK(spacedPositions)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(cueReferences)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
} // namespace tvrn
