#pragma once

#include <juce_core/juce_core.h>

namespace tvrn
{
// JUCE 7's JSON parser turns an escaped surrogate pair (its own writer's form of characters outside
// the basic plane, e.g. emoji) into two invalid code points; this parse gives the character back.
// Same result as juce::JSON::parse otherwise: void for text that is no JSON object or array.
juce::var parseJson(const juce::String& text);
} // namespace tvrn
