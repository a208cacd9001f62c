/*
 * Divides the timer's ticks into passes and counts the passes that lead to a batch, keeping both
 * counters between calls.
 */
#include "writers/ReconcileSchedule.h"

#include <algorithm>

namespace tvrn
{
namespace
{
constexpr int passMs = 250;
constexpr int passesPerBatch = 8;
} // namespace

ReconcileSchedule::Due ReconcileSchedule::tick(int intervalMs, const std::function<bool()>& canRedo)
{
    Due due;
    // A 30 ms timer gives 250 / 30 = 8 ticks a pass; above 250 ms each tick is a pass.
    const int ticksPerPass = std::max(1, passMs / std::max(intervalMs, 1));
    if (++ticks < ticksPerPass)
        return due;
    ticks = 0;
    due.pass = true;
    // A pass while REAPER can redo counts for nothing.
    if (canRedo && canRedo())
        return due;
    if (passes >= passesPerBatch - 1)
    {
        passes = 0;
        due.batch = true;
    }
    else
        ++passes;
    return due;
}
} // namespace tvrn
