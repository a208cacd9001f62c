#pragma once
// JSON from the Tavrin app and the console plug-in: outside input, read strictly; and the copies of
// objects that go to them or are kept from them.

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
// A copy of the object whose own members can be set without touching the original (the members
// themselves are shared); any other value as it is.
juce::var copiedObject(const juce::var& object);
} // namespace tvrn::sync
