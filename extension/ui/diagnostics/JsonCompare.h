#pragma once
// Whether JSON text from outside (a snapshot made by the Lua side, pasted on the clipboard) describes
// the same project as the extension's own canonical JSON, and where the first difference lies. Pure.

#include <juce_core/juce_core.h>

namespace tvrn::ui
{
struct SnapshotComparison
{
    // The clipboard text held a JSON object.
    bool parsed = false;
    // Always false when parsed is.
    bool matches = false;
    // The first difference's path from "$" and its reason; empty unless the two differ.
    juce::String detail;
};

// Both texts go through the nesting-limited reader; clipboard text it refuses counts as no JSON object.
// Text in front of the clipboard's first "{" is skipped. Numbers match within 1e-9.
SnapshotComparison compareSnapshotJson(const juce::String& clipboardText, const juce::String& nativeText);
} // namespace tvrn::ui
