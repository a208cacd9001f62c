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
    std::vector<GuidKey> keys;
    for (std::uint64_t i = 0; i < count; ++i)
        keys.push_back(i % 2 == 0 ? GuidKey{i, 7} : GuidKey{7, i});
    return keys;
}

TEST(GuidIndex, EveryKeyKeepsItsFirstPositionWhileTheTableGrows)
{
    GuidIndex index;
    EXPECT_FALSE(index.find(GuidKey{1, 2}).has_value());
    const std::vector<GuidKey> keys = nearKeys(5000);
    for (std::uint32_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(index.findOrInsert(keys[i], i), i);
    EXPECT_EQ(index.size(), keys.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(index.findOrInsert(keys[i], 99999), i);
        EXPECT_EQ(index.find(keys[i]), std::optional<std::uint32_t>(i));
    }
    EXPECT_EQ(index.size(), keys.size());
    EXPECT_FALSE(index.find(GuidKey{1, 8}).has_value());
    EXPECT_FALSE(index.find(GuidKey{}).has_value());
}

TEST(GuidIndex, ClearedItFindsNothingAndTakesNewPositions)
{
    GuidIndex index;
    index.findOrInsert(GuidKey{3, 4}, 0);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_FALSE(index.find(GuidKey{3, 4}).has_value());
    EXPECT_EQ(index.findOrInsert(GuidKey{3, 4}, 5), 5u);
    EXPECT_EQ(index.find(GuidKey{3, 4}), std::optional<std::uint32_t>(5));
}
} // namespace
} // namespace tvrn
