#include "sim/World.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace tvrn::sim
{
namespace
{
// Adds, kind changes, removals and handles reached through their owners in a random order, with every handle
// asked after each step, against a plain map of what should be live.
TEST(Liveness, AnswersWhatWasAddedAndNotRemovedWhateverTheOrder)
{
    std::vector<int> objects(3000);
    std::mt19937 random(7);
    Liveness liveness;
    std::map<const void*, Kind> expected;
    const Kind kinds[] = {Kind::project, Kind::track, Kind::item, Kind::take, Kind::source};
    for (int step = 0; step < 20000; ++step)
    {
        const void* object = &objects[random() % objects.size()];
        const Kind kind = kinds[random() % 5];
        if (random() % 3 == 0)
        {
            liveness.remove(object);
            expected.erase(object);
        }
        else
        {
            liveness.add(object, kind);
            expected[object] = kind;
        }
        // A live handle reached through its owner, as an item through its track.
        if (const auto live = expected.find(object); live != expected.end() && random() % 2 == 0)
            liveness.reached(object, live->second);
        // The handle just changed is asked at once and again, as calls come in runs on one handle.
        for (int again = 0; again < 2; ++again)
            for (const Kind asked : kinds)
                ASSERT_EQ(liveness.is(object, asked),
                          expected.count(object) != 0 && expected[object] == asked);
        if (step % 1000 != 0)
            continue;
        for (const int& each : objects)
            for (const Kind asked : kinds)
            {
                const auto found = expected.find(&each);
                ASSERT_EQ(liveness.is(&each, asked), found != expected.end() && found->second == asked);
            }
    }
    EXPECT_FALSE(liveness.is(nullptr, Kind::project));
    for (const int& each : objects)
        liveness.remove(&each);
    for (const int& each : objects)
        EXPECT_FALSE(liveness.is(&each, Kind::item));
}
} // namespace
} // namespace tvrn::sim
