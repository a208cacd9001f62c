#include "sim/Guids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tvrn::sim
{
namespace
{
std::string printed(const GUID& g)
{
    char text[64];
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

TEST(Guids, TextIsWhatREAPERsFormatPrintsAndReadsBack)
{
    GuidSource source;
    std::vector<GUID> guids{GUID{},
                            GUID{0xFFFFFFFFu, 0xFFFF, 0xFFFF, {255, 255, 255, 255, 255, 255, 255, 255}},
                            GUID{0x0000ABCDu, 0x00EF, 0x0001, {0, 1, 0x10, 0xA0, 0x0B, 0xC0, 0x0D, 0xFE}}};
    for (int i = 0; i < 200; ++i)
        guids.push_back(source.next());
    for (const GUID& g : guids)
    {
        const std::string text = guidText(g);
        EXPECT_EQ(text, printed(g));
        const auto parsed = parseGuid(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_TRUE(*parsed == g) << text;
    }
}
} // namespace
} // namespace tvrn::sim
