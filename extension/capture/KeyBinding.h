#pragma once
// A capture shortcut: one key with its modifiers, in the numbering of REAPER's key messages, with
// the texts users see and the text kept in preferences.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

namespace tvrn::capture
{
struct KeyBinding
{
    // Modifier bits. The Control key has none: Control+A is A.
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

    bool operator==(const CaptureShortcuts&) const = default;
};

// Digits, capital letters, Tab, Return, Escape and Space: their character is their virtual key code.
bool isVirtualByRule(int key);
// The virtual flag by rule.
KeyBinding bindingFor(int key, int mods);

// "Cmd+Opt+Shift+" and the key's name; empty for key 0.
juce::String describe(const KeyBinding& binding);
// The bindings with a key, described and joined with " / ".
juce::String describe(const std::vector<KeyBinding>& bindings);

// "mods:key:v" or "mods:key:c" per binding with a key, joined by blanks.
std::string encode(const std::vector<KeyBinding>& bindings);
// Malformed items are skipped; an item without its suffix takes the virtual flag by rule.
std::vector<KeyBinding> decode(const std::string& text);

// A toolkit key press as a binding; none for no key or a key REAPER has no code for.
std::optional<KeyBinding> fromKeyPress(const juce::KeyPress& press);
// The binding has a key and is in the list.
bool matches(const std::vector<KeyBinding>& bindings, const KeyBinding& binding);

// Cmd+. adds a cue, nothing arms, T taps.
CaptureShortcuts defaultShortcuts();
// The add-cue list an older version stored as its default; replaced by today's on loading.
std::vector<KeyBinding> previousAddCueDefault();
} // namespace tvrn::capture
