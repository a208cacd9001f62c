#include "shared/JsonParse.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
std::string parsedText(const char* json)
{
    return parseJson(json)["v"].toString().toStdString();
}

TEST(JsonParseTest, EscapedSurrogatePairsGiveTheirCharacter)
{
    EXPECT_EQ(parsedText(R"({"v": "a\ud83c\udfb5b"})"), "a\xF0\x9F\x8E\xB5"
                                                        "b");
    EXPECT_EQ(parsedText(R"({"v": "\uD83D\uDE00"})"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(parsedText(R"({"v": "caf\u00e9"})"), "caf\xC3\xA9");
}

TEST(JsonParseTest, OtherEscapesAreLeftToTheParser)
{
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

TEST(JsonParseTest, InvalidTextGivesVoid)
{
    EXPECT_TRUE(parseJson("{\"v\": \"\\ud83c\\udfb").isVoid());
    EXPECT_TRUE(parseJson("{").isVoid());
}
} // namespace
} // namespace tvrn
