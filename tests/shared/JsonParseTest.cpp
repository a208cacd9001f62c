/*
 * Checks what parseJson does by its own rules: it joins escaped surrogate pairs into one
 * character, refuses nesting beyond maximumJsonDepth, and leaves a void value after an error. The
 * tests use both of its forms, one returning the value alone and one returning a juce::Result with
 * the value in an output argument. The nested helper builds texts of an exact depth, so the limit
 * is met from both sides.
 */
#include "shared/JsonParse.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
// A failed parse gives a void value, whose member "v" reads as empty text, so a parse error shows
// up in a comparison as an empty string.
std::string parsedText(const char* json)
{
    return parseJson(json)["v"].toString().toStdString();
}

// Arrays and objects in turn, `depth` levels in all, around the text.
std::string nested(int depth, const std::string& inside = "1")
{
    std::string open;
    std::string close;
    for (int level = 0; level < depth; ++level)
    {
        // Even levels are arrays, so the outermost one is an array, and closers go in at the front
        // to mirror the openers: nested(3) is [{"k": [1]}].
        open += level % 2 == 0 ? "[" : "{\"k\": ";
        close.insert(0, level % 2 == 0 ? "]" : "}");
    }
    return open + inside + close;
}

juce::Result parsed(const std::string& text, juce::var& result)
{
    return parseJson(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), result);
}

TEST(JsonParseTest, EscapedSurrogatePairsGiveTheirCharacter)
{
    // The expected literal is split before the b because \xB5b would be read as one longer hex
    // escape.
    EXPECT_EQ(parsedText(R"({"v": "a\ud83c\udfb5b"})"), "a\xF0\x9F\x8E\xB5"
                                                        "b");
    EXPECT_EQ(parsedText(R"({"v": "\uD83D\uDE00"})"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(parsedText(R"({"v": "caf\u00e9"})"), "caf\xC3\xA9");
}

TEST(JsonParseTest, OtherEscapesAreLeftToTheParser)
{
    // Two backslashes are an escaped backslash, so the ud83c after it is plain text. With three,
    // as in the next case, the third one starts a real pair.
    EXPECT_EQ(parsedText(R"({"v": "\\ud83c\\udfb5"})"), R"(\ud83c\udfb5)");
    EXPECT_EQ(parsedText(R"({"v": "\\\ud83c\udfb5"})"), "\\\xF0\x9F\x8E\xB5");
    EXPECT_EQ(parsedText(R"({"v": "a\"b\n"})"), "a\"b\n");
}

TEST(JsonParseTest, WhatJuceWritesReadsBackUnchanged)
{
    const juce::String text = juce::String::fromUTF8("x\xF0\x9F\x8E\xB5y");
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty("v", text);
    const juce::var written(object.release());
    EXPECT_EQ(parseJson(juce::JSON::toString(written, false))["v"].toString(), text);
}

TEST(JsonParseTest, NestingUpToTheLimitIsReadAndOneLevelDeeperIsRefused)
{
    ASSERT_EQ(maximumJsonDepth, 256);
    // The second content holds a surrogate pair, so the limit is also checked for a text that
    // needs joining.
    for (const std::string& inside : {std::string("1"), std::string(R"("\ud83c\udfb5")")})
    {
        juce::var result;
        EXPECT_TRUE(parsed(nested(maximumJsonDepth, inside), result).wasOk()) << inside;
        EXPECT_TRUE(result.isArray());

        // A value set beforehand shows that a refusal clears the result instead of leaving the old
        // one in place.
        result = juce::var(1);
        const auto refused = parsed(nested(maximumJsonDepth + 1, inside), result);
        EXPECT_EQ(refused.getErrorMessage(), "JSON nested deeper than 256 levels");
        EXPECT_EQ(refused.getErrorMessage(), jsonTooDeepError());
        EXPECT_TRUE(result.isVoid());
    }
}

TEST(JsonParseTest, AMebibyteOfOpeningBracketsIsRefusedWithoutRecursing)
{
    // A brace directly after a brace is already a syntax error, so getting the depth message for
    // '{' shows that depth is judged before the grammar.
    for (const char bracket : {'[', '{'})
    {
        juce::var result;
        EXPECT_EQ(parsed(std::string(1 << 20, bracket), result).getErrorMessage(), jsonTooDeepError());
        EXPECT_TRUE(
            parseJson(juce::String::repeatedString(juce::String::charToString(bracket), 1 << 20)).isVoid());
    }
}

TEST(JsonParseTest, BracketsInStringsDoNotCountAsNesting)
{
    const std::string many(1000, '[');
    // In the fourth text the apostrophe inside double quotes must not open a string; its outer
    // array plus 255 nested levels gives exactly 256.
    const std::string readable[] = {
        "[\"" + many + "\"]",     "['" + many + "']",
        "[\"\\\"" + many + "\"]", "[\"'\", " + nested(maximumJsonDepth - 1) + "]",
        "{\"" + many + "\": 1}",
    };
    for (const auto& text : readable)
    {
        juce::var result;
        EXPECT_TRUE(parsed(text, result).wasOk()) << text.substr(0, 12);
    }
    // A string ends at its closing quote, even after an escaped backslash.
    juce::var result;
    EXPECT_EQ(parsed("[\"\\\\\", " + many + "]", result).getErrorMessage(), jsonTooDeepError());
}

TEST(JsonParseTest, SyntaxErrorsCarryJucesMessage)
{
    juce::var result;
    // The message counts from 1: the brace is the fifth character of the first line.
    EXPECT_EQ(parsed("[1, }", result).getErrorMessage(), "1:5: error: Syntax error");
    EXPECT_TRUE(result.isVoid());
}

TEST(JsonParseTest, InvalidTextGivesVoid)
{
    EXPECT_TRUE(parseJson("{\"v\": \"\\ud83c\\udfb").isVoid());
    EXPECT_TRUE(parseJson("{").isVoid());
}
} // namespace
} // namespace tvrn
