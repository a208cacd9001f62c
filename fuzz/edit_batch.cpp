// The "ops" of an edit batch as the Tavrin app may send them: any JSON run as a batch on a simulated
// project holding a timecode, a cue list with a cue, a media track with a clip and a marker. Any ops
// must give one result per operation, in order, each failure with its message, and leave exactly one
// undo step.
#include "host/ReaperApi.h"
#include "link/ProjectApply.h"
#include "shared/JsonParse.h"
#include "sim/SimReaper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using namespace tvrn;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// The project the fuzzed batch acts on, made by a batch of its own.
constexpr const char* setup = R"([
    {"op": "timecode.create", "ref": "tc", "name": "Show", "number": 1},
    {"op": "track.create", "ref": "t", "name": "Lights", "timecode": "tc"},
    {"op": "cue.create", "track": "t", "name": "Intro", "position": 1},
    {"op": "media.create", "ref": "m", "guid": "{0A1B2C3D-0000-4000-8000-000000000001}", "name": "Audio"},
    {"op": "clip.create", "guid": "{0A1B2C3D-0000-4000-8000-000000000002}",
     "track": "{0A1B2C3D-0000-4000-8000-000000000001}", "file": "/audio/a.wav"},
    {"op": "marker.create", "position": 2, "name": "Verse"}])";

void checkReply(const juce::var& reply, const juce::var& ops)
{
    const auto* results = reply["results"].getArray();
    check(results != nullptr && reply["created"].isArray());
    const auto* list = ops.getArray();
    check(results->size() == (list == nullptr ? 0 : list->size()));
    for (int i = 0; i < results->size(); ++i)
    {
        const juce::var& result = results->getReference(i);
        check(static_cast<int>(result["index"]) == i && result["ok"].isBool());
        check(static_cast<bool>(result["ok"]) || result.hasProperty("message"));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const juce::var ops =
        parseJson(juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    sim::SimReaper sim;
    // As on a machine with the extension installed.
    sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
    sim.calls().setRecording(false);
    const ReaperApi api(sim.pluginInfo());
    ReaProject* project = sim.activeProject().handle();
    const link::ProjectApply batch(api);
    batch.apply(project, parseJson(setup));
    const std::size_t before = sim.undo().history(sim.activeProject()).states().size();
    checkReply(batch.apply(project, ops), ops);
    check(sim.undo().history(sim.activeProject()).states().size() == before + 1);
    return 0;
}
