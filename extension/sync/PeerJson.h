#pragma once
// JSON from the Tavrin app and the console plug-in: outside input, read strictly.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>

namespace tvrn::sync
{
// The line's JSON object when the whole line is one strict JSON object (nesting bounded); none for
// anything else, an array or a bare value included.
std::optional<juce::var> peerObject(std::string_view line);

// The member of an object as text: a text as it is, any other value as its one-line JSON; empty when the
// value is no object or the member is missing or null.
std::string memberText(const juce::var& object, const char* name);
} // namespace tvrn::sync
