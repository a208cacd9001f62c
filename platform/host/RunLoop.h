#pragma once

#include <chrono>
#include <functional>

namespace tvrn::sim
{
class Drivers;

// REAPER's main loop on this thread: the UI toolkit's message loop (posted calls, toolkit timers)
// and REAPER's own timer hooks about every 33 ms. JUCE must be initialised on this thread.
class RunLoop
{
public:
    static constexpr std::chrono::milliseconds timerPeriod{33};

    explicit RunLoop(Drivers& drivers) : hooks(drivers) {}

    // Every message posted before the call, then each timer hook once.
    void turn();
    // A turn, then the message loop with a timer tick every period until the time is up or a quit is
    // requested.
    void runFor(std::chrono::milliseconds duration);

    // Asked between two waits of the loop; REAPER quits when it answers true.
    void setQuitRequest(std::function<bool()> request) { quitRequest = std::move(request); }
    bool quitting() const { return quitRequest && quitRequest(); }

private:
    Drivers& hooks;
    std::function<bool()> quitRequest;
};
} // namespace tvrn::sim
