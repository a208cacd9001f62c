// The app's replies about the console's show read without trust: counts of any form, entries of any
// type, lists that are no lists.

#include "sync/Gma3ShowReplies.h"

#include "SyncOperationsFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace tvrn::sync
{
TEST(Gma3ShowReplies, ACountIsTheWholePartOfTheNumberHeldWithinAnInt)
{
    struct Case
    {
        const char* value;
        int count;
    };
    const Case cases[] = {
        {"3", 3},
        {"2.9", 2},
        {"-1.5", -1},
        {"\"7\"", 7},
        {"\"7 tracks\"", 0},
        {"true", 1},
        {"null", 0},
        {"[4]", 0},
        {"2147483647", std::numeric_limits<int>::max()},
        {"2147483648", std::numeric_limits<int>::max()},
        {"1e300", std::numeric_limits<int>::max()},
        {"-1e300", std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
    {
        // The value is pasted in without added quotes, so the row itself decides its JSON type.
        const auto offered =
            importableTimecodesFrom(parsed(std::string(R"([{"key": "k", "trackCount": )") + c.value + "}]"));
        ASSERT_EQ(offered.size(), 1u) << c.value;
        EXPECT_EQ(offered[0].trackCount, c.count) << c.value;
    }
}

TEST(Gma3ShowReplies, AnythingButAnArrayGivesNothing)
{
    for (const auto& value : {parsed("{}"), juce::var(), juce::var("rows"), juce::var(3)})
    {
        EXPECT_TRUE(importableTimecodesFrom(value).empty()) << value.toString();
        EXPECT_TRUE(ownershipRowsFrom(value).empty()) << value.toString();
        EXPECT_TRUE(skippedTrackPieces(value).empty()) << value.toString();
    }
    // Only {"key": 5} counts: a key may be a number, but a null key is as good as none.
    EXPECT_EQ(importableTimecodesFrom(parsed(R"([3, "k", {"key": 5}, {"key": null}])")).size(), 1u)
        << "only an object with a key is offered";
}

TEST(Gma3ShowReplies, ASkippedTrackIsNamedByItsNameOrElseItsAddressWithItsReason)
{
    // No entry is dropped here: one without a name and address keeps an empty name, and the bare 4
    // gives " ()".
    EXPECT_EQ(
        skippedTrackPieces(parsed(R"([{"name": "Lights", "address": "TC 1.2", "reason": "no sequence"},
        {"name": "", "address": "TC 1.3", "reason": "ambiguous"}, {"reason": "gone"}, 4, {"name": 12}])")),
        (std::vector<std::string>{"Lights (no sequence)", "TC 1.3 (ambiguous)", " (gone)", " ()", "12 ()"}));
}
} // namespace tvrn::sync
