/*
 * Checks the text hostTimeSourceName returns for the numbers 0 to 3, and that 7, which has no name
 * of its own, reads as "none".
 */
#include "CaptureAnchor.h"

#include <gtest/gtest.h>

#include <string>

namespace tvrn
{
namespace
{
TEST(CaptureAnchorTest, EverySourceHasTheNameTheTimingMessageUses)
{
    struct Case
    {
        int source;
        std::string name;
    };
    for (const auto& c : {Case{0, "none"}, Case{1, "device"}, Case{2, "device-extrapolated"},
                          Case{3, "callback-clock"}, Case{7, "none"}})
        EXPECT_EQ(hostTimeSourceName(static_cast<HostTimeSource>(c.source)), c.name) << c.source;
}
} // namespace
} // namespace tvrn
