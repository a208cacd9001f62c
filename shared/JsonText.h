#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tvrn
{
// The deepest nesting of arrays and objects that any reader of ours accepts: far above any record or
// message of this system, far below what overflows a thread's stack in a recursive parser.
inline constexpr int maximumJsonDepth = 256;

// The text as a JSON string literal. Control bytes are escaped (never as JUCE 7's "\a" and friends,
// which no JSON reader accepts) and bytes that are not valid UTF-8 become U+FFFD, so the result is
// always valid JSON on one line.
std::string jsonString(std::string_view text);

// Length of the valid UTF-8 sequence that starts at `pos`, 0 when none does (overlong forms,
// surrogates and code points above U+10FFFF count as invalid).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

// True when the whole text is valid UTF-8 in the sense of utf8SequenceLength.
bool isUtf8(std::string_view text);

// The text when it is one strict JSON value (RFC 8259, UTF-8), with the whitespace between its
// tokens dropped when it spans lines; nothing when it is not JSON or nests deeper than maximumJsonDepth.
std::optional<std::string> oneLineJson(std::string_view text);
} // namespace tvrn
