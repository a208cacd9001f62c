#pragma once
// When the main window's tick makes a pass (about every 250 ms) and when a pass runs the
// reconciliation batch (every eighth pass counted while REAPER has nothing to redo, so about every
// 2 s). Owned by the tick; message thread only.

#include <functional>

namespace tvrn
{
class ReconcileSchedule
{
public:
    struct Due
    {
        bool pass = false;
        bool batch = false;
    };

    // One tick of the main window's timer; canRedo is asked on a pass only.
    Due tick(int intervalMs, const std::function<bool()>& canRedo);

private:
    int ticks = 0;
    int passes = 0;
};
} // namespace tvrn
