/*
 * Checks the cue label functions against literal texts, from the default list through parsing to
 * formatting, and closes the circle by parsing the formatted defaults back into the same list.
 */
#include "model/CueLabels.h"

#include <gtest/gtest.h>

namespace tvrn::cueLabels
{
namespace
{
std::vector<juce::String> labels(std::initializer_list<const char*> texts)
{
    std::vector<juce::String> result;
    for (const char* text : texts)
        result.emplace_back(text);
    return result;
}

TEST(CueLabels, DefaultsAreTheTwentySongSections)
{
    EXPECT_EQ(defaults(),
              labels({"Intro",      "Verse", "Pre-Chorus", "Chorus", "Post-Chorus", "Bridge",    "Middle 8",
                      "C-Part",     "Solo",  "Break",      "Build",  "Drop",        "Drum Roll", "Vamp",
                      "Turnaround", "Tacet", "Stop",       "Outro",  "Encore",      "Blackout"}));
}

TEST(CueLabels, ParseTrimsAndDropsBlankLinesAndExactRepeats)
{
    struct Case
    {
        const char* text;
        std::vector<juce::String> expected;
    };
    // In the first text CR LF, a lone CR and a lone LF each end a line, the spaces around Verse
    // go, and the second Intro is dropped. Case counts, so "intro" and "Intro" both stay.
    const Case cases[] = {
        {"Intro\r\n\n  Verse \rIntro\n", labels({"Intro", "Verse"})},
        {"intro\nIntro\n", labels({"intro", "Intro"})},
        {"\t\n  \r\n", {}},
        {"", {}},
        {"Drop", labels({"Drop"})},
        {"Middle 8\nC-Part\r\n", labels({"Middle 8", "C-Part"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.expected) << c.text;
}

TEST(CueLabels, FormatJoinsWithLineFeedsAndRoundTrips)
{
    EXPECT_EQ(format(labels({"Intro", "Verse"})), juce::String("Intro\nVerse"));
    EXPECT_EQ(format({}), juce::String());
    // Holds only while no default is blank, padded or repeated.
    EXPECT_EQ(parse(format(defaults())), defaults());
}
} // namespace
} // namespace tvrn::cueLabels
