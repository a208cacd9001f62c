// One poll of the LTC receiver while four local senders flood its port with junk: the work the
// message thread does for LTC in one tick at worst. A quiet poll is the baseline.

#include "sim/SimReaper.h"
#include "support/LoopbackFlood.h"
#include "timecode/LtcReaderBridge.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace tvrn
{
namespace
{
struct Receiver
{
    Receiver()
    {
        std::string path;
        project = api.currentProject(path);
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ReaProject* project = nullptr;
    LtcReaderBridge bridge{api, LtcReaderBridge::Options{0, {}}};
};

void BM_LtcPollQuiet(benchmark::State& state)
{
    Receiver receiver;
    for (auto _ : state)
        benchmark::DoNotOptimize(receiver.bridge.poll(receiver.project, 25.0));
}
BENCHMARK(BM_LtcPollQuiet)->Unit(benchmark::kMicrosecond);

void BM_LtcPollUnderFlood(benchmark::State& state)
{
    Receiver receiver;
    testing::LoopbackFlood flood(receiver.bridge.port(), std::string(120, '#'),
                                 {4, 50'000'000, std::chrono::seconds(30)});
    if (!flood.waitUntilSending())
    {
        state.SkipWithError("the flood did not start");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(receiver.bridge.poll(receiver.project, 25.0));
    flood.stop();
}
BENCHMARK(BM_LtcPollUnderFlood)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
} // namespace tvrn
