/*
 * Checks quotePeerText against a table of inputs and expected quotes: short text passes unchanged,
 * long text is cut at 200 characters with its full byte count appended, and bytes that aren't
 * valid UTF-8 are replaced.
 */
#include "shared/PeerText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn
{
namespace
{
std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(PeerText, QuotesAtMost200CharactersAndNamesTheWholeLength)
{
    const std::string e = "\xC3\xA9";
    const std::string clef = "\xF0\x9D\x84\x9E";
    // Expected once for each undecodable byte in these cases, so the three-byte sequence in the
    // table gives three.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case
    {
        std::string text;
        std::string quoted;
    };
    // The cut counts characters but the suffix counts input bytes: one x and 250 four-byte clefs
    // are 1 + 1000 = 1001 bytes, and the quote keeps x plus 199 clefs, which is 200 characters.
    const std::vector<Case> cases{
        {"", ""},
        {"show is loading", "show is loading"},
        {"line\rwith a CR", "line\rwith a CR"},
        {repeated("x", 200), repeated("x", 200)},
        {repeated("x", 201), repeated("x", 200) + "... (201 bytes)"},
        {repeated("x", 1000000), repeated("x", 200) + "... (1000000 bytes)"},
        // Characters, not bytes: 200 two-byte and four-byte characters are whole, one more is cut.
        {repeated(e, 200), repeated(e, 200)},
        {repeated(e, 201), repeated(e, 200) + "... (402 bytes)"},
        {"x" + repeated(clef, 250), "x" + repeated(clef, 199) + "... (1001 bytes)"},
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"cut \xC3", "cut " + fffd},
        {"\xED\xA0\x80", fffd + fffd + fffd},
        {repeated("\xFF", 300), repeated(fffd, 200) + "... (300 bytes)"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(quotePeerText(test.text), test.quoted) << test.text.substr(0, 40);
}
} // namespace
} // namespace tvrn
