#pragma once
// The bytes received on the link, cut into lines. A line feed never occurs inside a multi-byte UTF-8
// character, so the bytes are kept as they come and a character split across reads is whole once its
// line is. Used by one thread at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::link
{
class LinkLineBuffer
{
public:
    // The longest incomplete line kept, in characters.
    static constexpr std::size_t maximumCharacters = 1'048'576;

    // Appends the bytes and moves every line they complete, white space trimmed at both ends, to lines
    // (empty lines are dropped). False, with the buffer cleared, when the incomplete rest is then
    // longer than maximumCharacters: a complete line is split off before the limit applies.
    bool append(std::string_view bytes, std::vector<std::string>& lines);
    void clear();

private:
    std::string pending;
    std::size_t pendingCharacters = 0;
};
} // namespace tvrn::link
