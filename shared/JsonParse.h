#pragma once

#include "shared/JsonText.h"

#include <juce_core/juce_core.h>

namespace tvrn
{
// The one reader of JSON text from outside (records, files, peers' lines, the clipboard); no product code
// calls juce::JSON::parse itself. JUCE 7's parser recurses once per level of nesting without a limit, so a
// few hundred kilobytes of "[" would overflow the stack and take the host down: text nested deeper than
// maximumJsonDepth is refused before JUCE sees it.
// JUCE 7 also turns an escaped surrogate pair (its own writer's form of characters outside the basic
// plane, e.g. emoji) into two invalid code points; this reader gives the character back.
// Otherwise as juce::JSON::parse: an object or array in result, or a failed Result with the error.
juce::Result parseJson(const juce::String& text, juce::var& result);
// The same, void for text that is refused or is no JSON object or array.
juce::var parseJson(const juce::String& text);

// The error of text nested deeper than maximumJsonDepth.
juce::String jsonTooDeepError();
} // namespace tvrn
