// The "ref" tags of a cue list are brought up to date after every cue write and by the periodic
// reconciliation, so finding the references must stay fast on long lists.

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
} // namespace

BENCHMARK(cueReferences)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
} // namespace tvrn
