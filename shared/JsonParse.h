#pragma once

#include "shared/JsonText.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

// For readers that decode many records straight from simdjson's document, where parseJson does:
// the bytes parseJson hands simdjson (surrogate pairs joined) into padded, followed by padding
// bytes, or false where parseJson leaves the text to JUCE's parser alone (a lone surrogate escape,
// a character 0). Depth is not counted here: the reader's simdjson parser must refuse more than
// maximumJsonDepth levels. simdjson must then accept the text whole, and a reader must still
// refuse what JUCE's parser refuses or reads otherwise: an empty name, a character 0 in a string.
bool fastJsonText(std::string_view bytes, std::size_t padding, std::string& padded);
// The same as a view: of bytes itself where they have no \u escape to join and their string's
// capacity holds the padding after them (simdjson reads those bytes but never their values), else of
// padded. None where fastJsonText answers false; unicodeEscapes tells whether any \u escape stands.
std::optional<std::string_view> fastJsonView(const std::string& bytes, std::size_t padding,
                                             std::string& padded, bool& unicodeEscapes);

// The number tokens of valid JSON text in document order, for the values JUCE's parser gives them.
class JsonNumberTokens
{
public:
    explicit JsonNumberTokens(std::string_view json) : text(json) {}
    std::string_view next();

private:
    std::string_view text;
    std::size_t at = 0;
};

// A JSON number token as JUCE's parser reads it: digits alone as an int, or an int64 from 2^31 on;
// with a fraction or an exponent, the double JUCE's own reader gives (it keeps 18 significant
// digits, so a correctly rounded value could differ). False for more digits than an int64 holds,
// which JUCE wraps.
bool juceJsonNumber(std::string_view token, juce::var& value);
// The same as the double JUCE's value converts to.
bool juceJsonNumber(std::string_view token, double& value);
} // namespace tvrn
