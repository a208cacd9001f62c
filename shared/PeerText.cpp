/*
 * Copies a peer's text character by character into a quotable string, replacing each invalid byte,
 * and stops with a note of the full byte length once the character limit is reached.
 */
#include "shared/PeerText.h"

#include "shared/JsonText.h"

#include <algorithm>

namespace tvrn
{
std::string quotePeerText(std::string_view text)
{
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    std::string quoted;
    // A UTF-8 character has at most four bytes, so 800 bytes hold the longest quoted part; a huge
    // input does not reserve its own size.
    quoted.reserve(std::min(text.size(), peerTextCharacters * 4));
    std::size_t characters = 0;
    // The count rises in the loop header, so it also covers the rounds that end in `continue`: a
    // replaced byte counts as one character.
    for (std::size_t at = 0; at < text.size(); ++characters)
    {
        // Reached only while bytes are left, so a text of exactly 200 characters is returned whole
        // and the 201st triggers the cut. The length named is that of the original text in bytes.
        if (characters == peerTextCharacters)
            return quoted + "... (" + std::to_string(text.size()) + " bytes)";
        const std::size_t length = utf8SequenceLength(text, at);
        if (length == 0)
        {
            quoted += replacement;
            ++at;
            continue;
        }
        quoted.append(text.substr(at, length));
        at += length;
    }
    return quoted;
}
} // namespace tvrn
