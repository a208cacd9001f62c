// The comparison of a Lua snapshot on the clipboard with the native canonical JSON: the first
// difference by its path and reason, and text the nesting-limited reader refuses taken as no JSON.

#include "ui/diagnostics/JsonCompare.h"

#include "shared/JsonText.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// One row of the comparison table. `name` only labels a failure. `parsed` says whether the
// clipboard yielded a JSON object and says nothing about the native text. `detail` is filled only
// when the clipboard parsed and the two sides differ, so it stays empty both for a match and for a
// clipboard that was refused.
struct Case
{
    const char* name;
    juce::String clipboard;
    juce::String native;
    bool parsed;
    bool matches;
    juce::String detail;
};

// Needed for text beyond ASCII: the plain `juce::String(const char*)` constructor is meant for
// ASCII and would not join the two bytes of "é" into one character.
juce::String utf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

// Zero or fewer times gives an empty string.
juce::String repeated(const juce::String& text, int times)
{
    juce::String out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// An object holding arrays nested to the given depth, the object counted.
juce::String nestedObject(int depth)
{
    // The object is the first level, so only `depth - 1` arrays go inside it: depth 3 gives
    // `{"a":[[]]}`. Depth must be at least 2, as depth 1 would leave the member without a value.
    return "{\"a\":" + repeated("[", depth - 1) + repeated("]", depth - 1) + "}";
}
} // namespace

TEST(JsonCompareTest, NamesTheFirstDifferenceByItsPathAndReason)
{
    // 300 characters but 600 bytes, so the row that cuts at 240 can tell a count of characters
    // from a count of bytes. The opening quote is one of the 240, which is why that row expects
    // `substring(0, 239)` before the dots and no closing quote.
    const auto longText = repeated(utf8("\xc3\xa9"), 300);
    // Columns follow the fields of `Case`: name, clipboard, native, parsed, matches, detail. The
    // two tolerance rows differ by 1e-10 and 1e-5, so the accepted difference lies between them.
    // Paths start at `$` for the whole text and add `.name` or a zero-based `[index]`. Members are
    // matched by name, not position. The clipboard's own members are walked first, in their order,
    // and members found only in native are reported after that, so a row with several differences
    // has just one right answer.
    const Case cases[] = {
        {"words before the object", "  Lua snapshot: {\"a\": 1} ", "{\"a\":1}", true, true, {}},
        {"no brace at all", "no json here", "{\"a\":1}", false, false, {}},
        {"an array", "[1, 2]", "{\"a\":1}", false, false, {}},
        {"empty clipboard", "", "{}", false, false, {}},
        {"broken object", "{\"a\": ", "{}", false, false, {}},
        {"within the tolerance", "{\"a\": 1}", "{\"a\": 1.0000000001}", true, true, {}},
        {"beyond the tolerance", "{\"a\": 1}", "{\"a\": 1.00001}", true, false, "$.a: numeric mismatch"},
        {"too large for a double on both sides", "{\"a\": 1e999}", "{\"a\": 1e999}", true, true, {}},
        {"zero times a huge power on both sides", "{\"a\": 0e999}", "{\"a\": 0e999}", true, true, {}},
        {"too large against a number", "{\"a\": 1e999}", "{\"a\": 1}", true, false, "$.a: numeric mismatch"},
        {"integer and floating point", "{\"fps\": 25}", "{\"fps\": 25.0}", true, true, {}},
        {"arrays of other lengths", "{\"a\": [1, 2, 3]}", "{\"a\": [1, 2, 3, 4]}", true, false,
         "$.a: array mismatch"},
        {"array against object", "{\"a\": []}", "{\"a\": {}}", true, false, "$.a: array mismatch"},
        {"two empty arrays", "{\"a\": []}", "{\"a\": []}", true, true, {}},
        {"element differs", "{\"a\": [1, 2]}", "{\"a\": [1, 3]}", true, false, "$.a[1]: numeric mismatch"},
        {"true against 1", "{\"a\": true}", "{\"a\": 1}", true, false, "$.a: value/type mismatch"},
        {"text 1 against 1", "{\"a\": \"1\"}", "{\"a\": 1}", true, false, "$.a: value/type mismatch"},
        {"two nulls", "{\"a\": null}", "{\"a\": null}", true, true, {}},
        {"null against empty text", "{\"a\": null}", "{\"a\": \"\"}", true, false,
         "$.a: value/type mismatch"},
        {"texts differ", "{\"a\": \"x\"}", "{\"a\": \"y\"}", true, false, "$.a: value/type mismatch"},
        {"object against value", "{\"a\": {}}", "{\"a\": 2}", true, false, "$.a: object/type mismatch"},
        {"only in the clipboard", "{\"a\": 1, \"b\": 2}", "{\"a\": 1}", true, false,
         "$.b: missing in native"},
        {"only in native", "{\"a\": 1}", "{\"a\": 1, \"b\": \"x\"}", true, false,
         "$.b: missing in Lua; native=\"x\""},
        {"only in native, indented with 15 decimals", "{}", "{\"b\": {\"c\": [0.12345678901234567, 2]}}",
         true, false,
         "$.b: missing in Lua; native={\r\n  \"c\": [\r\n    0.123456789012346,\r\n    2\r\n  ]\r\n}"},
        {"only in native, cut at 240 characters", "{}", "{\"b\": \"" + longText + "\"}", true, false,
         "$.b: missing in Lua; native=\"" + longText.substring(0, 239) + "..."},
        {"deep in the second track", "{\"tracks\": [{}, {\"items\": [{}, {}, {\"name\": \"A\"}]}]}",
         "{\"tracks\": [{}, {\"items\": [{}, {}, {\"name\": \"B\"}]}]}", true, false,
         "$.tracks[1].items[2].name: value/type mismatch"},
        {"native does not parse", "{\"a\": 1}", "not json", true, false, "$: object/type mismatch"},
        {"native trimmed only on the clipboard side", "{}", " x {}", true, false, "$: object/type mismatch"},
        {"members in another order",
         "{\"a\": 1, \"b\": [true, null]}",
         "{\"b\": [true, null], \"a\": 1}",
         true,
         true,
         {}},
        {"the first difference in the clipboard's order", "{\"b\": 1, \"a\": 1}", "{\"a\": 2, \"b\": 2}",
         true, false, "$.b: numeric mismatch"},
        {"missing in native before missing in Lua", "{\"a\": 1}", "{\"b\": 1}", true, false,
         "$.a: missing in native"},
        {"just inside the nesting limit",
         nestedObject(maximumJsonDepth),
         nestedObject(maximumJsonDepth),
         true,
         true,
         {}},
        {"just beyond the nesting limit",
         nestedObject(maximumJsonDepth + 1),
         nestedObject(maximumJsonDepth + 1),
         false,
         false,
         {}},
    };
    // The checks are EXPECT and carry the row's name, so one failing row neither hides the rows
    // after it nor leaves open which one failed.
    for (const auto& c : cases)
    {
        const auto result = compareSnapshotJson(c.clipboard, c.native);
        EXPECT_EQ(result.parsed, c.parsed) << c.name;
        EXPECT_EQ(result.matches, c.matches) << c.name;
        EXPECT_EQ(result.detail, c.detail) << c.name;
    }
}

// Covers the limit on the native side alone. In the table's row beyond the limit the clipboard is
// too deep as well, so that row ends with `parsed` false before native matters.
TEST(JsonCompareTest, NativeTextBeyondTheNestingLimitIsNoObject)
{
    // The clipboard is `{"a":[]}`, which reads well, while native is one level too deep. `parsed`
    // therefore stays true and the refused native text counts as something other than an object,
    // which gives the mismatch at the root `$`, the same answer as for native text that is no
    // JSON.
    const auto result = compareSnapshotJson(nestedObject(2), nestedObject(maximumJsonDepth + 1));
    EXPECT_TRUE(result.parsed);
    EXPECT_FALSE(result.matches);
    EXPECT_EQ(result.detail, "$: object/type mismatch");
}
} // namespace tvrn::ui
