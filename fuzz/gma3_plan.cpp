// Plans from the Tavrin app, as the sync operations parse them from a reply line: any bytes must give
// a plan (possibly empty) without a crash, and every entry kept must satisfy the rules it was kept by.
#include "shared/JsonParse.h"
#include "sync/Gma3ApplyPlan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
void expect(bool condition)
{
    if (!condition)
        std::abort();
}

void check(const tvrn::sync::Gma3ApplyPlan& plan)
{
    for (const auto& binding : plan.trackBindings)
    {
        expect(!binding.reaperTrackGUID.empty() && binding.sequenceEvents.isArray());
        expect(binding.page.has_value() == binding.executor.has_value());
        expect(binding.gma3TimecodeNumber.has_value() != binding.gma3TimecodeGUID.empty());
    }
    for (const auto& rename : plan.trackRenames)
        expect(!rename.reaperTrackGUID.empty() && !rename.name.empty() && !rename.gma3SequenceGUID.empty());
    for (const auto& update : plan.cueUpdates)
        expect(!update.reaperItemGUID.empty() && update.duration >= 0.0);
    for (const auto& creation : plan.itemCreations)
        expect(!creation.reaperTrackGUID.empty() && creation.duration >= 0.0 && creation.events.isObject() &&
               creation.hasCueNumber == creation.cueNumber.has_value());
    for (const auto& binding : plan.eventBindings)
        expect(!binding.reaperItemGUID.empty() && !binding.role.empty());
    for (const auto& timing : plan.itemTimings)
        expect(!timing.reaperItemGUID.empty() && timing.releaseDuration.value_or(0.0) >= 0.0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    check(tvrn::sync::planGma3Apply(tvrn::parseJson(text)));
    return 0;
}
