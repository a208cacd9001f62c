/*
 * Converts live capture's settings to and from the objects kept in storage. Reading begins with a
 * complete set of values and replaces them with what the stored object holds, so callers get
 * usable settings from partial data. Writing builds a new object with just the keys that one
 * setter changes. Key bindings pass through encode and decode, and switches are the texts "1" and
 * "0".
 */
#include "capture/CaptureSettings.h"

#include "model/LegacySchema.h"
#include "shared/JsonValue.h"

#include <memory>
#include <utility>

namespace tvrn::capture
{
namespace
{
constexpr const char* addCueKey = "addCue";
constexpr const char* armKey = "arm";
constexpr const char* tapKey = "tap";
constexpr const char* tapLengthKey = "tapLength";
constexpr const char* autoQuantizeKey = "autoQuantize";
constexpr const char* sharedUndoKey = "sharedUndo";
constexpr const char* slotsKey = "slots";
constexpr int firstDigit = '0';

// The caller must have checked that stored holds an object, since the pointer is used unchecked.
// Only a missing key gives the fallback; a text that is there but holds no readable binding gives
// an empty list.
std::vector<KeyBinding> listOr(const juce::var& stored, const char* key, std::vector<KeyBinding> fallback)
{
    // An empty text is a shortcut the user cleared: it stays cleared.
    if (!stored.getDynamicObject()->hasProperty(key))
        return fallback;
    return decode(legacy::stringProperty(stored, key));
}

juce::var flag(bool on)
{
    return on ? "1" : "0";
}

juce::var storedSlot(const PatternSlot& slot)
{
    // The unique_ptr owns the object while it is filled; release then hands it to the returned
    // var, which counts references to it.
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty("key", jsonText(encode({slot.key})));
    object->setProperty("trackGuid", jsonText(slot.trackGuid));
    object->setProperty("length", storageName(slot.length));
    object->setProperty("label", jsonText(slot.label));
    return object.release();
}

// Writes stored values over a slot that already holds its defaults. Of several bindings in the key
// text only the first is used, and an unknown length becomes the default length.
void overlay(PatternSlot& slot, const juce::var& stored, MusicalLength defaultLength)
{
    // An empty or unreadable key keeps the digit.
    if (const auto keys = decode(legacy::stringProperty(stored, "key")); !keys.empty())
        slot.key = keys.front();
    slot.trackGuid = legacy::stringProperty(stored, "trackGuid");
    slot.length = lengthFromStorage(legacy::stringProperty(stored, "length")).value_or(defaultLength);
    slot.label = legacy::stringProperty(stored, "label");
}
} // namespace

// With a stored object every field is taken from it: a tap length that cannot be read becomes
// KeyHold, not the current one, and a switch is on only for exactly "1". An add-cue list equal to
// the previous default, with both bindings in that order, is replaced by today's default, while a
// list the user has changed in any way stays.
ShortcutSettings shortcutSettingsFrom(const std::optional<juce::var>& stored, const ShortcutSettings& current)
{
    ShortcutSettings settings = current;
    const auto defaults = defaultShortcuts();
    if (!stored || stored->getDynamicObject() == nullptr)
    {
        settings.shortcuts = defaults;
        return settings;
    }
    settings.shortcuts.addCue = listOr(*stored, addCueKey, defaults.addCue);
    settings.shortcuts.arm = listOr(*stored, armKey, defaults.arm);
    settings.shortcuts.tap = listOr(*stored, tapKey, defaults.tap);
    // The stored text itself changes only with the next save.
    if (settings.shortcuts.addCue == previousAddCueDefault())
        settings.shortcuts.addCue = defaults.addCue;
    settings.tapLength =
        lengthFromStorage(legacy::stringProperty(*stored, tapLengthKey)).value_or(MusicalLength::KeyHold);
    settings.autoQuantize = legacy::stringProperty(*stored, autoQuantizeKey) == "1";
    settings.sharedUndo = legacy::stringProperty(*stored, sharedUndoKey) == "1";
    return settings;
}

// The two switches are left out, so merging this object does not touch them.
juce::var storedShortcuts(const CaptureShortcuts& shortcuts, MusicalLength tapLength)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty(addCueKey, jsonText(encode(shortcuts.addCue)));
    object->setProperty(armKey, jsonText(encode(shortcuts.arm)));
    object->setProperty(tapKey, jsonText(encode(shortcuts.tap)));
    object->setProperty(tapLengthKey, storageName(tapLength));
    return object.release();
}

juce::var storedTapLength(MusicalLength tapLength, bool autoQuantize)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty(tapLengthKey, storageName(tapLength));
    object->setProperty(autoQuantizeKey, flag(autoQuantize));
    return object.release();
}

juce::var storedAutoQuantize(bool autoQuantize, bool sharedUndo)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty(autoQuantizeKey, flag(autoQuantize));
    object->setProperty(sharedUndoKey, flag(sharedUndo));
    return object.release();
}

juce::var storedSharedUndo(bool sharedUndo)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty(sharedUndoKey, flag(sharedUndo));
    return object.release();
}

std::vector<PatternSlot> defaultSlots(MusicalLength defaultLength)
{
    std::vector<PatternSlot> slots;
    // Digit n has the code '0' + n, so slot 1 gets 49, the key "1". bindingFor marks it as a
    // virtual key, just as fromKeyPress does for a pressed digit.
    for (int n = 1; n <= slotCount; ++n)
        slots.push_back({bindingFor(firstDigit + n, 0), {}, defaultLength, {}});
    return slots;
}

std::vector<PatternSlot> slotsFrom(const std::optional<juce::var>& stored, MusicalLength defaultLength)
{
    // All nine slots exist before anything is read, so a stored list of three changes slots 1 to 3
    // and leaves 4 to 9 at their defaults.
    auto slots = defaultSlots(defaultLength);
    if (!stored || stored->getDynamicObject() == nullptr)
        return slots;
    const auto* list = stored->getDynamicObject()->getProperty(slotsKey).getArray();
    if (list == nullptr)
        return slots;
    // Keeps the index inside the nine slots: of twelve stored entries the first nine are read. An
    // entry that is not an object is skipped without moving the later ones up.
    const int count = std::min(list->size(), slotCount);
    for (int i = 0; i < count; ++i)
        if (const auto& element = list->getReference(i); element.isObject())
            overlay(slots[static_cast<std::size_t>(i)], element, defaultLength);
    return slots;
}

std::vector<PatternSlot> nineSlots(std::vector<PatternSlot> slots)
{
    // Four slots gain five empty ones and twelve lose the last three. Unlike defaultSlots, the
    // added slots get no digit key.
    slots.resize(slotCount, PatternSlot{});
    return slots;
}

// Writes as many slots as it is given. A slot's number is not stored; slotsFrom takes it from the
// position in the list, so the order must be kept.
juce::var storedSlots(const std::vector<PatternSlot>& slots)
{
    juce::Array<juce::var> list;
    for (const auto& slot : slots)
        list.add(storedSlot(slot));
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty(slotsKey, list);
    return object.release();
}
} // namespace tvrn::capture
