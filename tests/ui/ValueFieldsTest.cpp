/*
 * Checks both directions between typed text and optional numbers: formatting for display and for
 * editing, and parsing with a separate success flag. An absent number is a valid value, so the
 * flag and the number are checked apart: empty text succeeds without a number, while bad text
 * fails without one. Most cases are tables, with the input added to the failure message. The last
 * test checks which characters the editors let through.
 */
#include "ui/ValueFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tvrn::ui
{
namespace
{
struct ShownCase
{
    std::optional<double> value;
    const char* display;
    const char* editable;
};

TEST(DisplayNumberTest, SixDecimalsWithoutTrailingZeros)
{
    // Values are rounded to six decimals: 0.0000004 becomes 0, and 1.0000005 goes up to 1.000001.
    // A negative value that rounds to zero loses its sign. An absent value shows a dash but is
    // edited as an empty text, so the user need not delete the dash first.
    const ShownCase cases[] = {
        {2.0, "2", "2"},
        {1.5, "1.5", "1.5"},
        {0.0005, "0.0005", "0.0005"},
        {0.0000004, "0", "0"},
        {-0.0000004, "0", "0"},
        {-1.25, "-1.25", "-1.25"},
        {100.0, "100", "100"},
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {1.0000005, "1.000001", "1.000001"},
        {1e20, "100000000000000000000", "100000000000000000000"},
        {std::nullopt, "-", ""},
    };
    for (const auto& c : cases)
    {
        // The -999 only labels the absent value in a failure message; it is never formatted.
        EXPECT_EQ(displayNumber(c.value), c.display) << (c.value ? *c.value : -999);
        EXPECT_EQ(editableNumber(c.value), c.editable) << (c.value ? *c.value : -999);
    }
    // A 1 followed by 300 zeros: large values are written out in full, without an exponent.
    EXPECT_EQ(displayNumber(1e300).length(), 301);
}

struct TypedCase
{
    const char* typed;
    bool ok;
    std::optional<double> number;
    const char* shownAgain; // displayNumber of what was read
};

TEST(ParseOptionalNumberTest, TableOfTypedTexts)
{
    // Comma and point both work as the decimal sign, but only one may occur. Spaces around the
    // number are ignored, spaces inside it are not. Numbers too large for a double are refused, as
    // are the words for infinity and not-a-number, so a successful parse gives a finite number or
    // none.
    const TypedCase cases[] = {
        {"1,5", true, 1.5, "1.5"},
        {"  1,5  ", true, 1.5, "1.5"},
        {"\t2.25\n", true, 2.25, "2.25"},
        {"-3", true, -3.0, "-3"},
        {"+4", true, 4.0, "4"},
        {"-0,5", true, -0.5, "-0.5"},
        {".5", true, 0.5, "0.5"},
        {"5.", true, 5.0, "5"},
        {"007", true, 7.0, "7"},
        {"1e3", true, 1000.0, "1000"},
        {"99999999999999999999", true, 1e20, "100000000000000000000"},
        {"", true, std::nullopt, "-"},
        {"   ", true, std::nullopt, "-"},
        {"1.2.3", false, std::nullopt, "-"},
        {"1,2,3", false, std::nullopt, "-"},
        {"-", false, std::nullopt, "-"},
        {"+", false, std::nullopt, "-"},
        {"abc", false, std::nullopt, "-"},
        {"12abc", false, std::nullopt, "-"},
        {"1 5", false, std::nullopt, "-"},
        {"1e999", false, std::nullopt, "-"},
        {"-1e999", false, std::nullopt, "-"},
        {"inf", false, std::nullopt, "-"},
        {"nan", false, std::nullopt, "-"},
        {"1,5e", false, std::nullopt, "-"},
        {"\xc2\xbd", false, std::nullopt, "-"},
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected result, so a parser that forgets to set the flag
        // fails in each row.
        bool ok = !c.ok;
        // One of the texts is not plain ASCII, so the bytes are read explicitly as UTF-8.
        const auto value = parseOptionalNumber(juce::String::fromUTF8(c.typed), ok);
        EXPECT_EQ(ok, c.ok) << '"' << c.typed << '"';
        EXPECT_EQ(value, c.number) << '"' << c.typed << '"';
        EXPECT_EQ(displayNumber(value), c.shownAgain) << '"' << c.typed << '"';
    }
}

TEST(ParseOptionalNumberTest, WhatIsShownReadsBackToTheSameNumber)
{
    // None of these has more than six decimals, so the text loses nothing and an exact comparison
    // is fair.
    for (double v : {0.0, 1.5, -2.125, 3.000001, 123456.5, 0.0005})
    {
        bool ok = false;
        EXPECT_EQ(parseOptionalNumber(editableNumber(v), ok), v);
        EXPECT_TRUE(ok);
    }
}

TEST(ParseOptionalIntegerTest, WholeNumbersOnly)
{
    struct Case
    {
        const char* typed;
        bool ok;
        std::optional<double> number;
    };
    // What counts is the value, not the spelling: "3.0" and "3,0" are whole and pass. "3.5" is
    // refused outright, with no rounding to 3 or 4, and an empty text is again a valid absent
    // number.
    const Case cases[] = {
        {"3", true, 3.0},   {"3.0", true, 3.0}, {"3,0", true, 3.0}, {"-2", true, -2.0},
        {"3.5", false, {}}, {"0,1", false, {}}, {"", true, {}},     {"x", false, {}},
    };
    for (const auto& c : cases)
    {
        bool ok = !c.ok;
        EXPECT_EQ(parseOptionalInteger(c.typed, ok), c.number) << c.typed;
        EXPECT_EQ(ok, c.ok) << c.typed;
    }
}

TEST(InputRestrictionTest, EditorsKeepOnlyTheirCharacters)
{
    juce::TextEditor integer, decimal, signedDecimal;
    restrictToInteger(integer);
    restrictToDecimal(decimal, false);
    restrictToDecimal(signedDecimal, true);
    // All three editors get the same text, and each drops the characters it does not accept
    // instead of refusing the whole insertion. Only characters are filtered, not the form of the
    // number: "1,5.2" stays in the editor with both separators.
    for (auto* e : {&integer, &decimal, &signedDecimal})
        e->insertTextAtCaret("-1,5.2a b");
    EXPECT_EQ(integer.getText(), "152");
    EXPECT_EQ(decimal.getText(), "1,5.2");
    EXPECT_EQ(signedDecimal.getText(), "-1,5.2");
}
} // namespace
} // namespace tvrn::ui
