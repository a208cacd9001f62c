#pragma once
// The rules of automatic sync that need neither REAPER nor the network: what each tick of the driver
// does, the back-off after transport failures, and the texts for questions the Tavrin app holds
// before an automatic push. Pure: every function reads only its arguments.

#include <optional>
#include <string>
#include <vector>

namespace tvrn::sync
{
// What the driver saw at one tick. Times are seconds on the monotonic clock that drives the driver,
// so a test clock drives the policy too.
struct TickInputs
{
    bool enabled = false;
    bool busy = false;
    bool projectChanged = false;
    bool localEdit = false;
    bool mouseDown = false;
    bool playing = false;
    double now = 0.0;
    double lastEditTime = 0.0;
    double lastCycleTime = 0.0;
    // True before the driver has seen anything.
    bool dirty = true;
    // 0: no failure holds the next cycle back.
    double retryAt = 0.0;
};

// The actions decideTick answers.
namespace tick
{
inline constexpr int wait = 0;
inline constexpr int noteEdit = 1;
inline constexpr int runCycle = 2;
inline constexpr int projectSwitched = 3;
} // namespace tick

// One of the tick actions above.
int decideTick(const TickInputs& inputs);
// The pause after this many transport failures in a row: 1, 2, 4, 8, then 15 seconds.
double autoSyncRetryDelaySeconds(int failures);
// The held question of this kind, about the app's description of the object, as one sentence.
std::string autoSyncQuestion(const std::string& kind, const std::string& text);
// Why an automatic push waits for the user: none when nothing is held and nothing is asked.
std::optional<std::string> autoSyncPauseReason(bool held, const std::vector<std::string>& questions);
} // namespace tvrn::sync
