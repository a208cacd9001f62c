/*
 * Checks that the index numbers distinct keys from zero in order of insertion, keeps those numbers
 * as it grows, and starts afresh once cleared.
 */
#include "model/GuidIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tvrn
{
namespace
{
// Keys that differ in a few low digits only, as sequential GUIDs do, and in either half.
std::vector<GuidKey> nearKeys(std::size_t count)
{
    // Even numbers go in the first half and odd ones in the second: 0 gives {0, 7}, 1 gives {7,
    // 1}. Only 7 itself gives {7, 7}, so all keys are distinct.
    std::vector<GuidKey> keys;
    for (std::uint64_t i = 0; i < count; ++i)
        keys.push_back(i % 2 == 0 ? GuidKey{i, 7} : GuidKey{7, i});
    return keys;
}

TEST(GuidIndex, EveryKeyKeepsTheNumberOfItsFirstInsertionWhileTheTableGrows)
{
    GuidIndex index;
    EXPECT_FALSE(index.find(GuidKey{1, 2}).has_value());
    const std::vector<GuidKey> keys = nearKeys(5000);
    for (std::uint32_t i = 0; i < keys.size(); ++i)
    {
        const auto inserted = index.insert(keys[i]);
        EXPECT_TRUE(inserted.added);
        EXPECT_EQ(inserted.position, i);
    }
    EXPECT_EQ(index.size(), keys.size());
    // Runs after all growth, so a number lost or changed while the table was enlarged shows here.
    for (std::uint32_t i = 0; i < keys.size(); ++i)
    {
        const auto again = index.insert(keys[i]);
        EXPECT_FALSE(again.added);
        EXPECT_EQ(again.position, i);
        EXPECT_EQ(index.find(keys[i]), std::optional<std::uint32_t>(i));
        EXPECT_EQ(index.key(i), keys[i]);
    }
    EXPECT_EQ(index.size(), keys.size());
    // Each inserted key has a 7 in one half, so this one was never added.
    EXPECT_FALSE(index.find(GuidKey{1, 8}).has_value());
    EXPECT_FALSE(index.find(GuidKey{}).has_value());
}

TEST(GuidIndex, ClearedItFindsNothingAndNumbersFromZeroAgain)
{
    GuidIndex index;
    index.insert(GuidKey{1, 2});
    index.insert(GuidKey{3, 4});
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.find(GuidKey{3, 4}).has_value());
    // This key had number 1 before the clearing.
    EXPECT_EQ(index.insert(GuidKey{3, 4}).position, 0u);
    EXPECT_EQ(index.find(GuidKey{3, 4}), std::optional<std::uint32_t>(0));
    EXPECT_FALSE(index.find(GuidKey{1, 2}).has_value());
}
} // namespace
} // namespace tvrn
