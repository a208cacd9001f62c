#include "link/LinkLineBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
constexpr std::size_t limit = LinkLineBuffer::maximumCharacters;

TEST(LinkLineBuffer, CutsLinesAtLineFeedsWhereverTheReadsEnd)
{
    LinkLineBuffer buffer;
    std::vector<std::string> lines;

    EXPECT_TRUE(buffer.append("{\"a\"", lines));
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(buffer.append(":1}\r\n  \n\t\r\n{\"b\":2}\n {\"c\"", lines));
    EXPECT_TRUE(buffer.append(":3} \n\n", lines));

    EXPECT_EQ(lines, (std::vector<std::string>{"{\"a\":1}", "{\"b\":2}", "{\"c\":3}"}));
}

TEST(LinkLineBuffer, KeepsTheBytesOfACharacterSplitBetweenReads)
{
    LinkLineBuffer buffer;
    std::vector<std::string> lines;
    const std::string text = "\"Caf\xc3\xa9 \xf0\x9f\x8e\xb5\"";

    for (const char byte : text + "\n")
        EXPECT_TRUE(buffer.append(std::string(1, byte), lines));

    EXPECT_EQ(lines, std::vector<std::string>{text});
}

TEST(LinkLineBuffer, TheLimitCountsCharactersOfTheIncompleteRestOnly)
{
    std::vector<std::string> lines;
    {
        // At the limit, in ASCII, kept; then completed and handed out.
        LinkLineBuffer buffer;
        EXPECT_TRUE(buffer.append(std::string(limit, 'x'), lines));
        EXPECT_TRUE(buffer.append("\n", lines));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].size(), limit);
    }
    {
        // One over, refused and cleared: what comes next starts afresh.
        LinkLineBuffer buffer;
        EXPECT_TRUE(buffer.append(std::string(limit - 1, 'x'), lines));
        EXPECT_FALSE(buffer.append("xx", lines));
        EXPECT_TRUE(buffer.append("ok\n", lines));
        EXPECT_EQ(lines.back(), "ok");
    }
    {
        // The limit is in characters: a rest of limit two-byte characters is kept.
        LinkLineBuffer buffer;
        std::string accents;
        for (std::size_t i = 0; i < limit; ++i)
            accents += "\xc3\xa9";
        EXPECT_TRUE(buffer.append(accents, lines));
        EXPECT_FALSE(buffer.append("\xc3\xa9", lines));
    }
    {
        // A complete line is split off before the limit applies, however long it is.
        LinkLineBuffer buffer;
        lines.clear();
        EXPECT_TRUE(buffer.append(std::string(limit + 10, 'x') + "\nrest", lines));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].size(), limit + 10);
    }
    {
        // Bytes that start no character still meet a bound: four bytes a character.
        LinkLineBuffer buffer;
        EXPECT_TRUE(buffer.append(std::string(4 * limit, '\x80'), lines));
        EXPECT_FALSE(buffer.append("\x80", lines));
    }
}
} // namespace
} // namespace tvrn::link
