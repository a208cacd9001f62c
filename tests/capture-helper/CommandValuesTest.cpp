/*
 * Checks how members of a parsed command become ints, doubles, bools and texts, with a default for
 * those that are absent. The values are made by parsing JSON, so the converters see the same kinds
 * of var that a real command would give them.
 */
#include "CommandValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace tvrn
{
namespace
{
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

juce::var member(const char* json)
{
    return juce::JSON::parse(juce::String("{\"v\":") + json + "}")["v"];
}

struct IntCase
{
    const char* json;
    int expected;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << c.json << " -> " << c.expected;
}

class CommandValuesIntTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(CommandValuesIntTest, ConvertsNumbersAndSaturatesOutOfRangeOnes)
{
    // No case converts to -7, so that result can only be the default.
    EXPECT_EQ(CommandValues::toInt(member(GetParam().json), -7), GetParam().expected);
}

// Fractions are cut towards zero, so 2.9 gives 2. Numbers inside strings convert and saturate as
// plain ones do: "9e99" ends at the largest int.
INSTANTIATE_TEST_SUITE_P(Values, CommandValuesIntTest,
                         ::testing::Values(IntCase{"null", -7}, IntCase{"3", 3}, IntCase{"-2", -2},
                                           IntCase{"2.9", 2}, IntCase{"1e300", intMax},
                                           IntCase{"-1e300", intMin}, IntCase{"12345678901234", intMax},
                                           IntCase{"\"12\"", 12}, IntCase{"\"9e99\"", intMax},
                                           IntCase{"true", 1}));

TEST(CommandValuesTest, MissingMembersTakeTheirDefaults)
{
    juce::var const missing;
    EXPECT_EQ(CommandValues::toDouble(missing, 0.5), 0.5);
    EXPECT_TRUE(CommandValues::toBool(missing, true));
    EXPECT_EQ(CommandValues::toText(missing, "s24"), "s24");
    EXPECT_EQ(CommandValues::toDouble(member("44100"), 0.0), 44100.0);
    // The default is the opposite of the value, so falling back to it would fail here.
    EXPECT_FALSE(CommandValues::toBool(member("false"), true));
    EXPECT_EQ(CommandValues::toText(member("\"f32\""), "s24"), "f32");
}
} // namespace
} // namespace tvrn
