#pragma once
// What automatic sync publishes: whether it is on, what it is doing and why it stopped, as the sync
// window and the main window's footer show it.

#include <string>

namespace tvrn::sync
{
struct AutoSyncStatus
{
    bool enabled = false;
    // The sync worker runs an operation now, whoever started it.
    bool busy = false;
    std::string state;
    // English; several lines for conflicts, differences and questions.
    std::string message;
    // Stopped because both sides changed, or because they differ at the start.
    bool conflict = false;
    // The conflict was reported as a restarted console or a reloaded show.
    bool consoleRestarted = false;
    // Could not start because REAPER and grandMA3 differ.
    bool differsOnStart = false;
    // That start followed a pull that took grandMA3's version.
    bool afterPull = false;
};
} // namespace tvrn::sync
