#pragma once
// The stored forms of live capture's settings: the global object "LiveCaptureShortcuts" (shortcuts,
// tap length, grid snapping, shared undo; every value a text) and the project object "LiveCapture"
// (the nine pattern slots). Reading never fails: malformed or missing values give the defaults.

#include "capture/KeyBinding.h"
#include "capture/PatternSlot.h"
#include "model/MusicalLength.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace tvrn::capture
{
inline constexpr const char* shortcutsObject = "LiveCaptureShortcuts";
inline constexpr const char* slotsObject = "LiveCapture";
inline constexpr int slotCount = 9;

struct ShortcutSettings
{
    CaptureShortcuts shortcuts = defaultShortcuts();
    MusicalLength tapLength = MusicalLength::KeyHold;
    bool autoQuantize = false;
    bool sharedUndo = false;

    bool operator==(const ShortcutSettings&) const = default;
};

// The settings from the stored object; without one, the default shortcuts and the current values
// of the rest.
ShortcutSettings shortcutSettingsFrom(const std::optional<juce::var>& stored,
                                      const ShortcutSettings& current);
// The keys a setter writes, as an object to merge into the stored one.
juce::var storedShortcuts(const CaptureShortcuts& shortcuts, MusicalLength tapLength);
juce::var storedTapLength(MusicalLength tapLength, bool autoQuantize);
juce::var storedAutoQuantize(bool autoQuantize, bool sharedUndo);
juce::var storedSharedUndo(bool sharedUndo);

// Slot n (1 to 9) on the digit key n, no sequence, the default length, no label.
std::vector<PatternSlot> defaultSlots(MusicalLength defaultLength);
// The default slots overlaid with the stored ones, at most nine.
std::vector<PatternSlot> slotsFrom(const std::optional<juce::var>& stored, MusicalLength defaultLength);
// Exactly nine slots: padded with empty ones (no key, no sequence, key hold, no label) or cut.
std::vector<PatternSlot> nineSlots(std::vector<PatternSlot> slots);
// {"slots": [{"key", "trackGuid", "length", "label"}, ...]}
juce::var storedSlots(const std::vector<PatternSlot>& slots);
} // namespace tvrn::capture
