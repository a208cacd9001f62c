// The Tavrin app's "reaperOverwrite" and "reaperImport" payloads, the console's sequences as a peer
// sends them: applied to a simulated project, any bytes must leave it without a crash or a sanitizer
// report.
#include "host/ReaperApi.h"
#include "shared/JsonParse.h"
#include "sim/SimReaper.h"
#include "sync/Gma3Apply.h"

#include <cstddef>
#include <cstdint>

namespace
{
using namespace tvrn;

void applyTo(const juce::var& payload, bool overwrite)
{
    sim::SimReaper sim;
    // As on a machine with the extension installed.
    sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
    sim.calls().setRecording(false);
    const ReaperApi api(sim.pluginInfo());
    const sync::Gma3Apply apply(api);
    if (overwrite)
        apply.applyOverwrite(payload);
    else
        apply.applyImport(payload);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const juce::var payload = parseJson(text);
    applyTo(payload, true);
    applyTo(payload, false);
    return 0;
}
