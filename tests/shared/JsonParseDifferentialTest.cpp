/*
 * Holds parseJson to the behaviour of JUCE's own parser: one text goes through both, and the error
 * message and the resulting value tree have to agree, down to the bits of a double. A fixed list
 * covers chosen forms of numbers, strings, names and errors; a seeded generator then adds broken
 * texts and valid documents. Escaped surrogate pairs are the exception, so for them JUCE is handed
 * a second text with the pair already joined.
 */
#include "shared/JsonParse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace tvrn
{
namespace
{
// Exact sameness of two parsed values: the same kinds (int, int64, double, ...), the same bits of
// every double (so -0.0 differs from 0.0), the same bytes of every string and name, the same order.
bool same(const juce::var& a, const juce::var& b, std::string& where)
{
    // Gives each type its own number so that int, int64 and double stay apart even when their
    // values are equal; 9 gathers whatever none of the tests recognises.
    const auto kind = [](const juce::var& v)
    {
        return v.isVoid()        ? 0
               : v.isUndefined() ? 1
               : v.isInt()       ? 2
               : v.isInt64()     ? 3
               : v.isBool()      ? 4
               : v.isDouble()    ? 5
               : v.isString()    ? 6
               : v.isArray()     ? 7
               : v.isObject()    ? 8
                                 : 9;
    };
    // Comparing kinds first lets the branches below test a alone and read b as the same type;
    // b.getArray() and b.getDynamicObject() are used without a null check on that ground. The
    // comma operator appends the reason to where and then returns false.
    if (kind(a) != kind(b))
        return where += " kind", false;
    if (a.isInt() || a.isInt64() || a.isBool())
        return static_cast<juce::int64>(a) == static_cast<juce::int64>(b) || (where += " integer", false);
    if (a.isDouble())
    {
        const double x = a;
        const double y = b;
        // Comparing bytes rather than using == tells -0.0 from 0.0 and lets two NaNs with the same
        // bits count as the same.
        return std::memcmp(&x, &y, sizeof x) == 0 || (where += " double", false);
    }
    if (a.isString())
        return std::strcmp(a.toString().toRawUTF8(), b.toString().toRawUTF8()) == 0 ||
               (where += " string", false);
    if (auto* array = a.getArray())
    {
        auto* other = b.getArray();
        if (array->size() != other->size())
            return where += " size", false;
        // The step is appended before the comparison and stays there after a match, so a
        // difference in element 2 of a flat array is reported as "[0][1][2] ...": the last step is
        // the one that differs.
        for (int i = 0; i < array->size(); ++i)
            if (!same(array->getReference(i), other->getReference(i), where += "[" + std::to_string(i) + "]"))
                return false;
        return true;
    }
    if (auto* object = a.getDynamicObject())
    {
        const auto& x = object->getProperties();
        const auto& y = b.getDynamicObject()->getProperties();
        if (x.size() != y.size())
            return where += " fields", false;
        // Members are paired by index, not looked up by name, which makes their order part of the
        // sameness.
        for (int i = 0; i < x.size(); ++i)
        {
            if (x.getName(i) != y.getName(i))
                return where += " name", false;
            if (!same(*x.getVarPointerAt(i), *y.getVarPointerAt(i),
                      where += "." + x.getName(i).toString().toStdString()))
                return false;
        }
    }
    // Void and undefined values arrive here with nothing more to compare than their kind, and
    // objects once their members have matched.
    return true;
}

// The text through the reader and, as reference, through JUCE's own parser (given the form with
// escaped surrogate pairs already joined where the text has them): same outcome, error or values.
void expectSameAsJuce(const std::string& text, const std::string& joined = {})
{
    // An empty joined means that the text has no pair to join, so both parsers get the same bytes.
    const std::string& reference = joined.empty() ? text : joined;
    juce::var expected;
    const auto expectedResult = juce::JSON::parse(
        juce::String::fromUTF8(reference.data(), static_cast<int>(reference.size())), expected);
    juce::var actual;
    const auto actualResult =
        parseJson(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), actual);
    // The trees are compared after a failed parse too, so what a failure leaves in the result has
    // to match as well as the message.
    EXPECT_EQ(actualResult.getErrorMessage(), expectedResult.getErrorMessage()) << text;
    std::string where;
    EXPECT_TRUE(same(expected, actual, where)) << text << " at" << where;
}

TEST(JsonParseDifferentialTest, RecordTextsGiveJucesValues)
{
    // The numbers sit around the edges of the types: 2147483647 is the largest 32-bit int and
    // 2147483648 the first value past it, 1e309 is beyond the range of double, and 4.9e-324 is its
    // smallest step above zero. The text with a character 0 is built with its length of 12, since
    // a std::string made from the bare literal would end at that character.
    const std::string texts[] = {
        // Integers and doubles: JUCE's int, its int64 from 2^31, its own double reader.
        R"({"a": 0, "b": -0, "c": 5, "d": -5, "e": 2147483647, "f": 2147483648, "g": -2147483648})",
        R"({"a": -2147483649, "b": 999999999999999999, "c": -999999999999999999})",
        R"({"a": 9223372036854775807, "b": 18446744073709551615, "c": 99999999999999999999999})",
        R"({"a": 0.0, "b": -0.0, "c": 1.5, "d": -1.5, "e": 1e5, "f": 1E-5, "g": 2.5e+3, "h": -0e0})",
        R"({"a": 0.1, "b": 3.0000000000000004, "c": 1.2345678901234567890123, "d": 123456789012345678901.5})",
        R"({"a": 1e308, "b": 1e309, "c": -1e400, "d": 1e-320, "e": 1e-400, "f": 4.9e-324})",
        R"([1.7976931348623157e308, 2.2250738585072014e-308, 0.30000000000000004, 1e22, 1e23])",
        R"([0e400, 0e5, 0.0e-30, 123456789012345.5, 12345678901234.5, 5e-22, 5e-23, 0.1e1, 1.5E+22, 1.5e+21])",
        R"([0.000000000000000000012, 0.00000000000001, 999999999999999e7, 9.99999999999999e-8, 1e-0, 0.5e-22])",
        // Forms JUCE reads and strict JSON does not.
        R"({"a": 01, "b": - 5, "c": 1., "d": .5, "e": +1})",
        R"({"a": 'single', 'b': 1})",
        "{\"a\": 1,}",
        "[1, 2,]",
        "{} trailing",
        "[]]",
        "{\"a\":\x0b 1}",
        "{\"a\": \"tab\tin\"}",
        R"({"a": "\x", "b": "\a"})",
        // Escapes, names and repeats.
        R"({"a": "q\"b\\s\/f\bn\nr\rt\tf\f", "\u00e9": "caf\u00e9", "k": "\u20ac"})",
        R"({"a": 1, "b": 2, "a": 3})",
        R"({"a": 0.0, "a": -0.0, "b": -0.0, "b": 0, "c": "x", "c": "x"})",
        R"({"a": {"x": 1}, "a": [2]})",
        R"({"": 1})",
        R"({"a": "\u0000"})",
        R"({"\u0000": 1})",
        R"({"a": "\ud800"})",
        R"({"a": "\udc00x"})",
        R"({"a": "\uD83D"})",
        // Bytes: invalid UTF-8, overlong forms, an encoded surrogate, a character 0 inside.
        "{\"a\": \"\xff\"}",
        "{\"a\": \"\xc0\xaf\"}",
        "{\"a\": \"\xed\xa0\x80\"}",
        "{\"a\": \"\xf4\x90\x80\x80\"}",
        "{\"a\": \"ok\xC3\xA9\xF0\x9F\x8E\xB5\"}",
        std::string("{\"a\": \"x\0y\"}", 12),
        // Top levels, literals, emptiness and errors.
        "",
        "   ",
        "5",
        "\"s\"",
        "true",
        "null",
        "[true, false, null]",
        "[tru]",
        "{\"a\" 1}",
        "{\"a\": 1 \"b\": 2}",
        "[1, }",
        "{",
        "[",
        "{\"a\": [1, {\"b\": [2, {}]}]}",
        "[[[[[]]]]]",
        " \n{\"a\":\r\n1}\n",
        R"({"cueNumber": 1.5, "name": "Intro", "fadeTime": 2, "tags": ["a", " b "], "gma3Sync": {"events": {"go": {"time": 12.25}}}})",
    };
    for (const auto& text : texts)
        expectSameAsJuce(text);
    // The pair d83c dfb5 stands for 0x10000 + (0x3c << 10) + 0x3b5 = U+1F3B5, which is F0 9F 8E B5
    // in UTF-8.
    expectSameAsJuce(R"({"a": "x\ud83c\udfb5y"})", "{\"a\": \"x\xF0\x9F\x8E\xB5y\"}");
    expectSameAsJuce(R"({"a": "\ud83c\udfb5", "b": "\ud800"})",
                     "{\"a\": \"\xF0\x9F\x8E\xB5\", \"b\": \"\\ud800\"}");
}

// A valid document with scalars of every form JUCE and strict JSON may disagree on.
std::string randomValue(std::mt19937& random, int depth)
{
    const char* scalars[] = {"0",
                             "-0",
                             "3",
                             "-2147483648",
                             "2147483648",
                             "-9223372036854775808",
                             "123456789012345678",
                             "1234567890123456789",
                             "0.5",
                             "-0.0",
                             "1e-7",
                             "6.02E23",
                             "1.00000000000000000001",
                             "1e999",
                             "\"\"",
                             "\"x\\ty\"",
                             "\"\\u00fc\"",
                             "\"\\u0000\"",
                             "\"\xc3\xbc\"",
                             "true",
                             "false",
                             "null"};
    // From depth 4 on the remainder is taken modulo 1, which is 0, so a scalar is certain and the
    // recursion ends. Above that, 0 gives a scalar, 1 an object, and 2 or 3 an array.
    const auto pick = random() % (depth > 3 ? 1 : 4);
    if (pick == 0)
        return scalars[random() % std::size(scalars)];
    const bool object = pick == 1;
    std::string text = object ? "{" : "[";
    const int count = static_cast<int>(random() % 5);
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ", ";
        // Up to four members draw their names from a, b and c, so repeated names are common and
        // the rule for duplicates is tested along the way.
        if (object)
            text += "\"" + std::string(1, static_cast<char>('a' + random() % 3)) + "\": ";
        text += randomValue(random, depth + 1);
    }
    return text + (object ? "}" : "]");
}

// Random texts from pieces of JSON, of records and of broken records, with a fixed seed.
TEST(JsonParseDifferentialTest, RandomTextsGiveJucesValues)
{
    // The pieces are joined without regard to grammar. Some are whole tokens, some are halves such
    // as a name with its colon, and some are wrong by themselves, such as "nul" or the byte FF.
    const char* pieces[] = {"{",
                            "}",
                            "[",
                            "]",
                            ",",
                            ":",
                            " ",
                            "\"k\"",
                            "\"k\":",
                            "\"name\": ",
                            "\"\"",
                            "\"a\\nb\"",
                            "\"\\u00e9\"",
                            "\"\\u0000\"",
                            "\"\\ud800\"",
                            "\"\\x\"",
                            "'s'",
                            "0",
                            "-0",
                            "7",
                            "-12",
                            "2147483648",
                            "12345678901234567890",
                            "1.5",
                            "-0.0",
                            "1e5",
                            "1E+2",
                            "2.5e-3",
                            "01",
                            "1.",
                            "-",
                            "+1",
                            "true",
                            "false",
                            "null",
                            "nul",
                            "\xff",
                            "\xc3\xa9",
                            "\t",
                            "\n",
                            "\x0b",
                            "x"};
    // The standard fixes the output of mt19937, and the draws use plain remainders instead of
    // library distributions, whose results may differ between implementations, so a failing text
    // comes back on the next run.
    std::mt19937 random(4141);
    for (int round = 0; round < 20000; ++round)
    {
        std::string text = random() % 2 == 0 ? "{" : "[";
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        // About one text in four is left without the closing bracket of its first character, so
        // that ends of input inside a container are met often.
        if (random() % 4 != 0)
            text += text[0] == '{' ? "}" : "]";
        // JUCE reads on past the end of a text that ends in a minus sign, so its answer there varies.
        if (const auto last = text.find_last_not_of(" \t\n\x0b");
            last != std::string::npos && text[last] == '-')
            continue;
        expectSameAsJuce(text);
        // The outer brackets make the document an array even when randomValue returns a bare
        // scalar. A round skipped by the continue above does not draw this document either.
        expectSameAsJuce("[" + randomValue(random, 0) + "]");
        // EXPECT failures do not end a test, so without this check one difference could repeat
        // over thousands of rounds.
        if (HasFailure())
            return;
    }
}
} // namespace
} // namespace tvrn
