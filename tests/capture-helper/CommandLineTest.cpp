#include "CommandLine.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
struct IdCase
{
    const char* line;
    const char* id;
    const char* cmd;
};

void PrintTo(const IdCase& c, std::ostream* os)
{
    *os << c.line;
}

class CommandLineTest : public ::testing::TestWithParam<IdCase>
{
};

// The id is the member's text, whatever it holds; the command is what JUCE reads from the line.
TEST_P(CommandLineTest, TakesTheIdAsWrittenAndTheCommandAsJuceReadsIt)
{
    const auto parsed = CommandLine::read(GetParam().line);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->id(), GetParam().id);
    EXPECT_EQ(parsed->cmd(), juce::String::fromUTF8(GetParam().cmd));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        IdCase{R"({"cmd":"list","id":-12.50e+3})", "-12.50e+3", "list"},
        IdCase{R"( { "id" : [1, {"a" : "],}"}] , "cmd":"list" } )", R"([1, {"a" : "],}"}])", "list"},
        IdCase{R"({"cmd":"list","id":"x\"y\\"})", R"("x\"y\\")", "list"},
        // JUCE keeps the last of two equal names: so does the id.
        IdCase{R"({"id":1,"cmd":"close","\u0069d":2,"cmd":"list"})", "2", "list"},
        IdCase{R"({"idx":1,"i":2,"cmd":"list"})", "", "list"},
        IdCase{R"({"cmd":"list","id":null})", "", "list"},
        IdCase{R"({"cmd":"list","nested":{"id":3}})", "", "list"},
        // U+0000 is read as U+FFFD: the line still counts, and no command matches it.
        IdCase{R"({"cmd":"li\u0000st","id":"\u0000","x":"\\u0000"})", R"("\u0000")", "li\xEF\xBF\xBDst"},
        IdCase{R"([{"id":1}])", "", ""}, IdCase{R"({"cmd":"list","id":1}{"id":2})", "", ""},
        IdCase{R"({"cmd":"list","id":01})", "", ""}));
} // namespace
} // namespace tvrn
