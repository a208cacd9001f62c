/*
 * Checks how long a parsed text is remembered, with parse() counting fresh parses and
 * forgetUnused() closing a batch.
 */
#include "writers/ParsedRecords.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
// A text asked for in one batch, then in none of the batches after it.
TEST(ParsedRecordsTest, ATextIsKeptWhileOneOfTheLastBatchesAskedForIt)
{
    struct Case
    {
        std::size_t keptBatches;
        int batchesWithout;
        bool parsedAgain;
    };
    const Case cases[] = {
        {1, 0, false}, {1, 1, true},     {3, 2, false},    {3, 3, false},
        {3, 5, true},  {100, 99, false}, {100, 199, true},
    };
    const std::string text = R"({"name": "Cue 1"})";
    for (const auto& c : cases)
    {
        ParsedRecords parsed(c.keptBatches);
        int parses = 0;
        ASSERT_TRUE(parsed.parse(text, parses));
        // This closes the batch that asked for the text; the calls in the loop are the batches
        // without it. So {1, 1, true} closes two batches, and the second drops the text.
        parsed.forgetUnused();
        for (int i = 0; i < c.batchesWithout; ++i)
            parsed.forgetUnused();
        EXPECT_TRUE(parsed.parse(text, parses));
        EXPECT_EQ(parses, c.parsedAgain ? 2 : 1)
            << c.keptBatches << " batches kept, " << c.batchesWithout << " without it";
    }
}
} // namespace
} // namespace tvrn
