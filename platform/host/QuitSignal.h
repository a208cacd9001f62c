#pragma once
// SIGTERM and SIGINT, taken as REAPER takes them: a request to quit, noticed by the main loop, instead of
// the end of the process with no shutdown run. One instance at a time; the signals' earlier handling
// comes back when it goes.

#include <csignal>

namespace tvrn::sim
{
class QuitSignal
{
public:
    QuitSignal();
    ~QuitSignal();
    QuitSignal(const QuitSignal&) = delete;
    QuitSignal& operator=(const QuitSignal&) = delete;

    // True once either signal arrived.
    static bool requested();
    // The signal that asked, 0 before one did.
    static int which();

private:
    struct sigaction previousTerm
    {
    };
    struct sigaction previousInt
    {
    };
};
} // namespace tvrn::sim
