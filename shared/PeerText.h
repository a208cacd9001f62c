#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tvrn
{
// The longest piece of a peer's text that a message or a log line quotes, in characters.
inline constexpr std::size_t peerTextCharacters = 200;

// What a peer sent (a reply line, a reason, a name), as our messages and log lines quote it: bytes
// that are not valid UTF-8 become U+FFFD, and a text of more than peerTextCharacters characters is
// cut after them, on a character boundary, followed by "... (<its length> bytes)". So a peer's
// megabyte costs a message a few hundred bytes and cannot push earlier lines out of the logs.
std::string quotePeerText(std::string_view text);
} // namespace tvrn
