#include "host/ReaperApi.h"
#include "support/BoundFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every name the binding asks for, in the order it must ask; TrackFX_SetParam is fetched twice.
const std::vector<std::string> bindingOrder = tvrn::testing::boundFunctionNames(false);

// GetFunc is a plain function pointer, so the lookups it sees go to one file-local log that each
// test clears before use.
std::vector<std::string> lookups;
int anyFunction;

void* recordLookup(const char* name)
{
    lookups.emplace_back(name);
    return nullptr;
}

void* answerEverything(const char* name)
{
    lookups.emplace_back(name);
    return &anyFunction;
}

class ReaperApiBinding : public ::testing::Test
{
protected:
    void SetUp() override { lookups.clear(); }
    void TearDown() override { lookups.clear(); }

    static reaper_plugin_info_t record(void* (*getFunc)(const char*))
    {
        return {REAPER_PLUGIN_VERSION, nullptr, nullptr, getFunc};
    }
};
} // namespace

TEST_F(ReaperApiBinding, FetchesEveryEntryOnceInBindingOrder)
{
    auto info = record(recordLookup);
    const tvrn::ReaperApi api(info);
    ASSERT_EQ(bindingOrder.size(), 116u);
    EXPECT_EQ(lookups, bindingOrder);
    EXPECT_FALSE(api.isComplete());
}

TEST_F(ReaperApiBinding, IsCompleteWhenEveryEntryIsFound)
{
    auto info = record(answerEverything);
    const tvrn::ReaperApi api(info);
    EXPECT_TRUE(api.isComplete());
}

TEST_F(ReaperApiBinding, WithoutLookupNothingIsFetchedAndTheBindingIsIncomplete)
{
    auto info = record(nullptr);
    const tvrn::ReaperApi api(info);
    EXPECT_FALSE(api.isComplete());
}
