// Live capture's stored settings as REAPER hands them back: the shortcut texts of its global state
// (edited by hand in REAPER's ini file, or left by another version) and the pattern slots of a
// project, which can come from anyone's project file.
#include "capture/CaptureSettings.h"
#include "capture/KeyBinding.h"
#include "model/LegacySchema.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using namespace tvrn;
using namespace tvrn::capture;

// What is stored again must load as the same bindings.
void expectRoundTrip(const std::vector<KeyBinding>& bindings)
{
    if (decode(encode(bindings)) != bindings)
        std::abort();
    for (const auto& binding : bindings)
        if (binding.key == 0)
            std::abort();
    describe(bindings);
}

void loadObject(const juce::var& stored)
{
    const auto settings = shortcutSettingsFrom(stored, ShortcutSettings{});
    expectRoundTrip(settings.shortcuts.addCue);
    expectRoundTrip(settings.shortcuts.arm);
    expectRoundTrip(settings.shortcuts.tap);
    const auto slots = slotsFrom(stored, MusicalLength::Bar);
    if (slots.size() != static_cast<std::size_t>(slotCount))
        std::abort();
    // Stored and loaded again, every slot keeps its key and length; its texts may lose bytes that are
    // no UTF-8 once, and are stable from then on.
    const auto reload = [](const std::vector<PatternSlot>& from)
    { return slotsFrom(legacy::parseObject(legacy::recordText(storedSlots(from))), MusicalLength::Bar); };
    const auto again = reload(slots);
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (again[i].key != slots[i].key || again[i].length != slots[i].length)
            std::abort();
    if (reload(again) != again)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    expectRoundTrip(decode(text));
    if (const auto stored = legacy::parseObject(text))
        loadObject(*stored);
    return 0;
}
