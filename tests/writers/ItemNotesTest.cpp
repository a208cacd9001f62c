/*
 * Checks the text helpers behind item notes: number formatting, tag parsing and formatting, and
 * the cue labels that combine them. The functions work on plain values, so no simulated project is
 * needed and the tests are mostly tables of input and expected text.
 */
#include "writers/ItemNotes.h"

#include <gtest/gtest.h>

#include <limits>

namespace tvrn::detail
{
using Opt = std::optional<double>;
using Tags = std::vector<std::string>;

TEST(ItemNotes, NumbersUseFifteenSignificantDigits)
{
    // Fifteen digits hide binary rounding, so 0.1 + 0.2 gives 0.3. Larger values switch to an
    // exponent: 123456789012345 has 15 digits and stays whole, while 1e15 would need 16. The
    // fallback is only for a missing number; infinity and negative zero are still printed.
    const std::vector<std::pair<Opt, std::string>> cases{{2, "2"},
                                                         {1.5, "1.5"},
                                                         {0.1 + 0.2, "0.3"},
                                                         {0.0000001, "1e-07"},
                                                         {1.0 / 3, "0.333333333333333"},
                                                         {-4.25, "-4.25"},
                                                         {-0.0, "-0"},
                                                         {1e15, "1e+15"},
                                                         {123456789012345.0, "123456789012345"},
                                                         {123456789012345678.0, "1.23456789012346e+17"},
                                                         {std::numeric_limits<double>::infinity(), "inf"},
                                                         {std::nullopt, "fallback"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatNumber(value, "fallback"), text);
}

TEST(ItemNotes, TagsFromUserText)
{
    // Spaces, commas, tabs and line breaks all separate tags. Leading # signs are stripped, but
    // one inside a tag stays. Duplicates keep their first place and are compared by case, so Verse
    // and verse both remain while the second ref goes.
    const std::vector<std::pair<std::string, Tags>> cases{
        {"#Verse, ##ref\tverse,, ref ", {"Verse", "ref", "verse"}},
        {"", {}},
        {" # ,## \r\n", {}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"x#y", {"x#y"}},
    };
    for (const auto& [text, tags] : cases)
        EXPECT_EQ(parseTags(text), tags) << text;
}

TEST(ItemNotes, CopyTagsAreDroppedAndTagsFormatted)
{
    Tags tags{"copy", "ref", "copy"};
    // Every copy tag is removed, not just the first, and the result tells whether there was one.
    EXPECT_TRUE(dropCopyTag(tags));
    EXPECT_EQ(tags, Tags{"ref"});
    EXPECT_FALSE(dropCopyTag(tags));

    EXPECT_EQ(formatTags({"ref", "copy"}), "#ref #copy");
    EXPECT_EQ(formatTags({}), "");
}

TEST(ItemNotes, LabelsHaveAtLeastThreeLines)
{
    struct Case
    {
        std::string name;
        TrackType type;
        Opt number;
        Tags tags;
        std::string label;
    };
    // Name, cue number and tags each start a new line, and empty parts are left out. Lines holding
    // a single space then pad the label to three. A line break within the name counts, so
    // "Two\nlines" plus the cue needs no padding. A number of 0 is treated like none, and the
    // type's name stands in when there is nothing else to show.
    const std::vector<Case> cases{
        {"Intro", TrackType::CueList, 1, {}, "Intro\n[Cue: 1]\n "},
        {"", TrackType::Flash, std::nullopt, {}, "Flash\n \n "},
        {"", TrackType::CueList, 2.5, {"ref"}, "[Cue: 2.5]\n#ref\n "},
        {"Verse", TrackType::CueList, 0, {}, "Verse\n \n "},
        {"", TrackType::CueList, std::nullopt, {}, "Cue list\n \n "},
        // The number shows only on cue lists.
        {"Hit", TrackType::Temp, 3, {"a", "b"}, "Hit\n#a #b\n "},
        {"Two\nlines", TrackType::CueList, 4, {}, "Two\nlines\n[Cue: 4]"},
        {"", static_cast<TrackType>(9), std::nullopt, {}, "Unknown\n \n "},
        {"Long", TrackType::CueList, 1.0 / 3, {"x"}, "Long\n[Cue: 0.333333333333333]\n#x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cueLabel(c.name, c.type, c.number, c.tags), c.label) << c.name;

    // This variant isn't padded, so its text can be a single line.
    EXPECT_EQ(cueLabelWithoutTags("Intro", TrackType::CueList, 1), "Intro\n[Cue: 1]");
    EXPECT_EQ(cueLabelWithoutTags("", TrackType::CueList, 7), "[Cue: 7]");
}
} // namespace tvrn::detail
