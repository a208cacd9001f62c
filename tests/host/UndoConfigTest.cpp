#include "host/UndoConfig.h"

#include <gtest/gtest.h>

namespace tvrn::host
{
namespace
{
TEST(UndoConfigHex, EncodesTwoUpperCaseDigitsPerByte)
{
    struct Case
    {
        std::string bytes;
        std::string hex;
    };
    const Case cases[] = {{"", ""},
                          {"abc", "616263"},
                          {"{}", "7B7D"},
                          {std::string("\0\xFF\r\n ", 5), "00FF0D0A20"},
                          {"Caf\xC3\xA9", "436166C3A9"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(hexEncode(c.bytes), c.hex);
        EXPECT_EQ(hexDecode(c.hex), c.bytes) << c.hex;
    }
}

TEST(UndoConfigHex, DecodesEitherCaseAndRefusesAnythingElse)
{
    EXPECT_EQ(hexDecode("7b7D"), "{}");
    for (const char* text : {"7", "7B7", "7G", "G7", " 7B", "7B ", "-1", "0x", "\xC3\xA9"})
        EXPECT_FALSE(hexDecode(text).has_value()) << text;
}
} // namespace
} // namespace tvrn::host
