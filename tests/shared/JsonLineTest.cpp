/*
 * Pins the exact text the JSON writer gives for a juce::var: the one-line form, the indented form,
 * the form of a double and the rounding to four decimals. The tests compare whole output strings,
 * so a changed space, line end or member order fails. Trees come from a small helper that keeps
 * the order its members are listed in.
 */
#include "shared/JsonLine.h"

#include <gtest/gtest.h>

#include <limits>

namespace tvrn
{
namespace
{
juce::var object(std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto v = juce::var(new juce::DynamicObject());
    for (const auto& [name, value] : members)
        v.getDynamicObject()->setProperty(name, value);
    return v;
}

struct NumberCase
{
    double value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase.
void PrintTo(const NumberCase& c, std::ostream* os)
{
    *os << c.text;
}

class JsonLineNumberTest : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(JsonLineNumberTest, WritesDoublesWithAtMostFifteenDecimals)
{
    EXPECT_EQ(json::toLine(GetParam().value), GetParam().text);
}

// 1/3 stops after fifteen decimals, 1e-20 vanishes at that precision, negative zero loses its
// sign, and NaN and infinity, for which JSON has no number, become null.
INSTANTIATE_TEST_SUITE_P(Numbers, JsonLineNumberTest,
                         ::testing::Values(NumberCase{48000.0, "48000.0"}, NumberCase{0.0, "0.0"},
                                           NumberCase{-0.0, "0.0"}, NumberCase{0.3536, "0.3536"},
                                           NumberCase{-2.5, "-2.5"},
                                           NumberCase{1.0 / 3.0, "0.333333333333333"},
                                           NumberCase{1e-20, "0.0"}, NumberCase{1e17, "100000000000000000.0"},
                                           NumberCase{std::numeric_limits<double>::quiet_NaN(), "null"},
                                           NumberCase{std::numeric_limits<double>::infinity(), "null"}));

TEST(JsonLineTest, KeepsMemberOrderAndNestsOnOneLine)
{
    juce::Array<juce::var> pair{1, "L"};
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so its digits survive only if an
    // int64 is written without passing through double. A writer that sorted names would put "a"
    // before "z".
    const auto v = object({{"type", "opened"},
                           {"z", juce::int64{9007199254740993}},
                           {"a", true},
                           {"list", juce::Array<juce::var>{pair, juce::var()}},
                           {"empty", juce::Array<juce::var>{}},
                           {"inner", object({})}});
    EXPECT_EQ(
        json::toLine(v),
        R"({"type":"opened","z":9007199254740993,"a":true,"list":[[1,"L"],null],"empty":[],"inner":{}})");
}

TEST(JsonLineTest, EscapesQuotesBackslashesAndControlCharactersAndKeepsUtf8)
{
    const auto text = juce::String::fromUTF8("a\"b\\c\nd\re\tf\x01g \xc3\xa9");
    EXPECT_EQ(json::toLine(text), "\"a\\\"b\\\\c\\nd\\re\\tf\\u0001g \xc3\xa9\"");
}

TEST(JsonLineTest, IndentsByTwoSpacesWithCrLfLineEnds)
{
    // 0.1 + 0.2 is 0.30000000000000004 as a double and comes out as 0.3 at fifteen decimals, while
    // the int 1 stays without a decimal point.
    const auto v = object({{"name", "Tavrin"},
                           {"list", juce::Array<juce::var>{1, 0.1 + 0.2, object({{"a", juce::var()}})}},
                           {"empty", juce::Array<juce::var>{}},
                           {"inner", object({})}});
    EXPECT_EQ(json::toIndentedText(v), "{\r\n"
                                       "  \"name\": \"Tavrin\",\r\n"
                                       "  \"list\": [\r\n"
                                       "    1,\r\n"
                                       "    0.3,\r\n"
                                       "    {\r\n"
                                       "      \"a\": null\r\n"
                                       "    }\r\n"
                                       "  ],\r\n"
                                       "  \"empty\": [],\r\n"
                                       "  \"inner\": {}\r\n"
                                       "}\r\n");
    EXPECT_EQ(json::toIndentedText("\a"), "\"\\u0007\"\r\n");
}

TEST(JsonLineTest, RoundsToFourDecimalsWithHalvesAwayFromZero)
{
    EXPECT_EQ(json::round4(0.35355339), 0.3536);
    // 0.00005 is half a unit of the fourth decimal; rounding halves to even would give 0 here.
    EXPECT_EQ(json::round4(0.00005), 0.0001);
    EXPECT_EQ(json::round4(-0.00005), -0.0001);
    EXPECT_EQ(json::round4(2.0), 2.0);
}
} // namespace
} // namespace tvrn
