#pragma once
// A capture shortcut: one key with its modifiers, in the numbering of REAPER's key messages.

#include <vector>

namespace tvrn::capture
{
struct KeyBinding
{
    // Modifier bits.
    static constexpr int command = 1;
    static constexpr int shift = 2;
    static constexpr int option = 4;

    // 0 is unassigned; a Windows virtual key code when virtualKey is set, else a character code.
    int key = 0;
    int mods = 0;
    bool virtualKey = false;

    bool operator==(const KeyBinding&) const = default;
};

// The add-cue, arm and tap shortcuts; an empty list disables that shortcut.
struct CaptureShortcuts
{
    std::vector<KeyBinding> addCue;
    std::vector<KeyBinding> arm;
    std::vector<KeyBinding> tap;
};
} // namespace tvrn::capture
