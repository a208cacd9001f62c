/*
 * Tests two functions on JSON text: jsonString turns bytes into a string literal, and oneLineJson
 * accepts a strict JSON document and returns it on one line, or nothing. Both run as tables of
 * input and expected text. The literal is also read back by nlohmann::json, a parser independent
 * of the code under test.
 */
#include "shared/JsonText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace tvrn
{
namespace
{
struct StringCase
{
    // A std::string rather than a char pointer, since some inputs contain a zero byte and need an
    // explicit length.
    std::string input;
    std::string literal;
};

class JsonStringTest : public ::testing::TestWithParam<StringCase>
{
};

TEST_P(JsonStringTest, WritesTheLiteral)
{
    EXPECT_EQ(jsonString(GetParam().input), GetParam().literal);
}

// The slash and the byte 7F go through unescaped. The literals break after \x9f because the
// following e would otherwise count as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Escapes, JsonStringTest,
    ::testing::Values(StringCase{"", "\"\""}, StringCase{"plain text", "\"plain text\""},
                      StringCase{std::string("a\tb\"c\x01", 6), "\"a\\tb\\\"c\\u0001\""},
                      StringCase{"\n\r\\/", "\"\\n\\r\\\\/\""},
                      // JUCE 7 would write these as "\a", "\b", "\v" and "\f"; JSON knows only \b and \f.
                      StringCase{"\x07\x08\x0b\x0c\x1b\x1f",
                                 "\"\\u0007\\u0008\\u000b\\u000c\\u001b\\u001f\""},
                      StringCase{std::string("nul\0end", 7), "\"nul\\u0000end\""},
                      StringCase{"\x7f", "\"\x7f\""},
                      StringCase{"Gr\xc3\xbc\xc3\x9f"
                                 "e \xe2\x82\xac \xf0\x9d\x84\x9e",
                                 "\"Gr\xc3\xbc\xc3\x9f"
                                 "e \xe2\x82\xac \xf0\x9d\x84\x9e\""}));

// Bytes that are not UTF-8 become U+FFFD, one per byte, so every reader accepts the line.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, JsonStringTest,
    ::testing::Values(StringCase{"a\xff"
                                 "b",
                                 "\"a\xef\xbf\xbd"
                                 "b\""},
                      StringCase{"\x80", "\"\xef\xbf\xbd\""},
                      StringCase{"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
                      StringCase{"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
                      StringCase{"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
                      StringCase{"\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
                      StringCase{"\xe2\x82\xac\xe2", "\"\xe2\x82\xac\xef\xbf\xbd\""}));

TEST(JsonString, EveryByteDecodesBack)
{
    std::string all;
    // The loop stops at 7F: a lone byte from 80 up is not valid UTF-8 and would come back as
    // U+FFFD, not as itself.
    for (int byte = 0; byte < 0x80; ++byte)
        all.push_back(static_cast<char>(byte));
    const auto literal = jsonString(all);
    EXPECT_EQ(literal.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(literal).get<std::string>(), all);
}

struct JsonCase
{
    std::string input;
    bool valid;
    // Read for valid inputs alone; the refused ones leave it empty.
    std::string expected;
};

class OneLineJsonTest : public ::testing::TestWithParam<JsonCase>
{
};

TEST_P(OneLineJsonTest, AcceptsOnlyStrictJson)
{
    const auto result = oneLineJson(GetParam().input);
    // An assertion that ends the test here, so the text is compared only when presence is as
    // expected.
    ASSERT_EQ(result.has_value(), GetParam().valid) << GetParam().input;
    if (result)
    {
        EXPECT_EQ(*result, GetParam().expected);
    }
}

// Text without line breaks comes back byte for byte, outer spaces and escapes included. With line
// breaks the layout is dropped, so the indented object becomes {"a":1,"b":"x y"}, where the space
// inside the string stays.
INSTANTIATE_TEST_SUITE_P(
    Valid, OneLineJsonTest,
    ::testing::Values(JsonCase{R"({"version":"2.0.0 beta","build":"1"})", true,
                               R"({"version":"2.0.0 beta","build":"1"})"},
                      JsonCase{R"( {"a": [1, -0.5, 2.5e-3, 1E+9, true, false, null], "b": {}} )", true,
                               R"( {"a": [1, -0.5, 2.5e-3, 1E+9, true, false, null], "b": {}} )"},
                      JsonCase{"{\r\n  \"a\": 1,\r\n  \"b\": \"x y\"\n}", true, R"({"a":1,"b":"x y"})"},
                      JsonCase{"42", true, "42"},
                      JsonCase{R"("\ud83d\ude00 \u00e9 \/")", true, R"("\ud83d\ude00 \u00e9 \/")"},
                      JsonCase{"\"\xe2\x82\xac\"", true, "\"\xe2\x82\xac\""}));

// Many of these are forms that lenient readers take: a trailing comma, a leading zero, single
// quotes, NaN, an unquoted name, a raw tab in a string. A vertical tab is not whitespace in JSON,
// and half a surrogate pair is no character.
INSTANTIATE_TEST_SUITE_P(
    Invalid, OneLineJsonTest,
    ::testing::Values(JsonCase{"", false, ""}, JsonCase{"   ", false, ""}, JsonCase{"not json {", false, ""},
                      JsonCase{"{", false, ""}, JsonCase{R"({"a":1,})", false, ""},
                      JsonCase{"[1] [2]", false, ""}, JsonCase{"01", false, ""}, JsonCase{"1.", false, ""},
                      JsonCase{"'x'", false, ""}, JsonCase{"NaN", false, ""}, JsonCase{"{a:1}", false, ""},
                      JsonCase{"\"tab\there\"", false, ""}, JsonCase{"\"\xff\"", false, ""},
                      JsonCase{R"("\ud800")", false, ""}, JsonCase{R"("\udc00")", false, ""},
                      JsonCase{R"("\u00g0")", false, ""}, JsonCase{R"("\a")", false, ""},
                      JsonCase{"[1,\v2]", false, ""}, JsonCase{"tru", false, ""}));

TEST(OneLineJson, RefusesNestingDeeperThanItChecks)
{
    // Equal numbers of opening and closing brackets make valid JSON at any depth, so depth alone
    // can be the ground for a refusal.
    auto nested = [](int depth)
    {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    // These two depths bracket the limit without pinning it: 200 has to pass and 100000 has to be
    // refused, not overflow the stack.
    EXPECT_TRUE(oneLineJson(nested(200)).has_value());
    EXPECT_FALSE(oneLineJson(nested(100000)).has_value());
}
} // namespace
} // namespace tvrn
