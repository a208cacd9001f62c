/*
 * Checks both file forms of a cue list payload: the wrapped one, a header line followed by an
 * array of shifted byte numbers, and the plain export file, indented JSON with CR LF line ends.
 * One sample payload goes through each form and back, and is compared as one-line JSON. Tables of
 * texts built by hand then settle which input each reader takes and which it refuses. The helpers
 * for the wrapped form learn the shift from the encoder itself, so the tables hold no copy of it.
 */
#include "model/CueListDataCodec.h"

#include "model/LegacySchema.h"
#include "shared/JsonLine.h"

#include <gtest/gtest.h>

namespace tvrn::legacy
{
namespace
{
// Holds what an encoding could lose: characters of two and four UTF-8 bytes, quotes, a line feed,
// a null among the tags and doubles with no short decimal form.
juce::var payload()
{
    auto cue = std::make_unique<juce::DynamicObject>();
    cue->setProperty("name", juce::String::fromUTF8("Fin \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\x86 \"quoted\"\n"));
    cue->setProperty("position", 1.0 / 3.0);
    cue->setProperty("duration", 0.1 + 0.2);
    cue->setProperty("tags", juce::Array<juce::var>{juce::var("ref"), juce::var()});
    auto list = std::make_unique<juce::DynamicObject>();
    list->setProperty("trackIndex", 4);
    list->setProperty("cues", juce::Array<juce::var>{juce::var(cue.release())});
    auto top = std::make_unique<juce::DynamicObject>();
    top->setProperty("name", "Tavrin Reaper Plugin");
    top->setProperty("version", "3");
    top->setProperty("cueLists", juce::Array<juce::var>{juce::var(list.release())});
    return juce::var(top.release());
}

// The numbers of the wrapped body, for texts built by hand.
int shift()
{
    // The encoded "{}" is the header, a bracket and then the number of the first byte. The + 1
    // steps over the bracket, stoi stops at the comma, and taking '{' away leaves the shift.
    const std::string wrapped = encodeCueListDataFile(*parseObject("{}"));
    return std::stoi(wrapped.substr(headerLine().size() + 1)) - '{';
}

std::string body(const std::vector<std::string>& elements)
{
    std::string text = "[";
    // A text longer than the opening bracket already has an element, so a comma comes first.
    for (const auto& element : elements)
        text += (text.size() > 1 ? "," : "") + element;
    return text + "]";
}

std::string shifted(char c, int extra = 0)
{
    // The cast keeps a byte above 127 from turning negative where char is signed.
    return std::to_string(static_cast<unsigned char>(c) + shift() + extra);
}

TEST(CueListDataCodecTest, WrapsAndUnwrapsAPayload)
{
    const std::string wrapped = encodeCueListDataFile(payload());

    EXPECT_EQ(headerLine(), "ZOLV Reaper Plugin Exchange Format: <3>\n");
    ASSERT_EQ(wrapped.rfind(headerLine(), 0), 0u);
    // The body stays on one line, so the only line feed is the header's.
    EXPECT_EQ(wrapped.find('\n', headerLine().size()), std::string::npos);
    const juce::var numbers = juce::JSON::parse(juce::String(wrapped.substr(headerLine().size())));
    ASSERT_TRUE(numbers.isArray());
    const std::string line = json::toLine(payload());
    // One number for each UTF-8 byte, not for each character: an é takes two.
    ASSERT_EQ(numbers.size(), static_cast<int>(line.size()));
    EXPECT_EQ(static_cast<int>(numbers[0]), '{' + shift());

    const auto unwrapped = decodeCueListDataFile(wrapped);
    ASSERT_TRUE(unwrapped);
    EXPECT_EQ(json::toLine(*unwrapped), line);
    // Doubles are written with 15 significant digits, so 0.1 + 0.2 comes out as 0.3. A value read
    // back can differ from the original in its last bits, which is why the texts are compared and
    // not the numbers.
    EXPECT_NE(line.find("\"position\":0.333333333333333,\"duration\":0.3"), std::string::npos);
}

TEST(CueListDataCodecTest, FindsTheHeaderAnywhereAndReadsUpToAZeroByte)
{
    // The shortest body that reads: the bytes of "{}".
    const std::string object = body({shifted('{'), shifted('}')});
    struct Case
    {
        const char* what;
        std::string text;
        bool reads;
    };
    // Each number must be numeric and, once cut to a whole number and unshifted, lie within 0 to
    // 255; the cases at 256 and -1 sit just outside. The bytes must then form a JSON object. In
    // the zero byte case the x after the zero would spoil the JSON if it were read.
    const std::vector<Case> cases{
        {"header first", headerLine() + object, true},
        {"text before the header", "Saved by hand\r\n" + headerLine() + object, true},
        {"fractions truncated", headerLine() + body({shifted('{', 0) + ".9", shifted('}') + ".5"}), true},
        {"a zero byte ends the text",
         headerLine() + body({shifted('{'), shifted('}'), shifted('\0'), shifted('x')}), true},
        {"header without its line feed", "ZOLV Reaper Plugin Exchange Format: <3>" + object, false},
        {"another version", "ZOLV Reaper Plugin Exchange Format: <2>\n" + object, false},
        {"nothing after the header", headerLine(), false},
        {"no header", object, false},
        {"a number as text", headerLine() + body({"\"" + shifted('{') + "\"", shifted('}')}), false},
        {"a boolean", headerLine() + body({shifted('{'), "true"}), false},
        {"null", headerLine() + body({shifted('{'), "null"}), false},
        {"a nested array", headerLine() + body({shifted('{'), "[" + shifted('}') + "]"}), false},
        {"unshifted to 256", headerLine() + body({shifted('{'), std::to_string(256 + shift())}), false},
        {"unshifted to -1", headerLine() + body({shifted('{'), std::to_string(shift() - 1)}), false},
        {"beyond any double", headerLine() + body({shifted('{'), "1e999"}), false},
        {"no array", headerLine() + "{\"a\":1}", false},
        {"an empty array", headerLine() + "[]", false},
        {"bytes of an array", headerLine() + body({shifted('['), shifted(']')}), false},
        {"bytes that are no JSON", headerLine() + body({shifted('{'), shifted('x')}), false},
        {"bytes that are no UTF-8",
         headerLine() +
             body({shifted('['), shifted('"'), std::to_string(0xC3 + shift()), shifted('"'), shifted(']')}),
         false},
        {"nested beyond the reader's limit",
         headerLine() + "[" + std::string(300, '[') + shifted('{') + std::string(301, ']'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeCueListDataFile(c.text).has_value(), c.reads) << c.what;
}

TEST(CueListDataCodecTest, TheExportFileIsIndentedWithCrLfLineEnds)
{
    const std::string text = exportFileText(payload());

    EXPECT_EQ(text.rfind("{\r\n  \"name\": \"Tavrin Reaper Plugin\",\r\n  \"version\": \"3\",\r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
    // A line feed inside a string is written as a backslash and an n, so each real one found here
    // ends a line and needs its carriage return.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ(text[at - 1], '\r') << "line feed at " << at;
    EXPECT_NE(text.find("\"position\": 0.333333333333333,"), std::string::npos);
    EXPECT_NE(text.find("\\\"quoted\\\"\\n"), std::string::npos);

    const auto read = readExportFile(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(json::toLine(*read), json::toLine(payload()));
}

TEST(CueListDataCodecTest, AnExportFileIsOneJsonObjectAndNothingElse)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool reads;
    };
    // The reader is strict: one whole object with nothing but white space after it, double quotes
    // only, known escapes only, valid UTF-8 and limited nesting. The object on lines shows that a
    // closing CR LF does no harm.
    const std::vector<Case> cases{
        {"an object", "{\"cueLists\": []}", true},
        {"an object on lines", "{\r\n  \"a\": 1\r\n}\r\n", true},
        {"empty", "", false},
        {"not JSON", "Tavrin cue lists", false},
        {"an array", "[{\"cueLists\": []}]", false},
        {"text after the object", "{\"a\": 1} trailing", false},
        {"two objects", "{} {}", false},
        {"single quotes", "{'a': 1}", false},
        {"an escape JSON does not have", "{\"a\": \"\\a\"}", false},
        {"cut short", "{\"a\": [1, 2", false},
        {"no UTF-8", "{\"a\": \"\xC3\"}", false},
        {"nested beyond the reader's limit", "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}",
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readExportFile(c.text).has_value(), c.reads) << c.what;
}
} // namespace
} // namespace tvrn::legacy
