/*
 * Picks one footer text for a sync status by testing the conditions in order of urgency, so the
 * first that holds hides the rest.
 */
#include "ui/AutoSyncFooterLine.h"

namespace tvrn::ui
{
namespace
{
constexpr const char* onTip =
    "Automatic grandMA3 sync is on: changes in REAPER and on the console are synced as they happen.";
constexpr const char* offTip = "Automatic grandMA3 sync is off. Switch it on in the grandMA3 Sync window.";

AutoSyncFooterLine line(const char* words, int indicator, const char* tooltip)
{
    return {std::string("grandMA3: ") + words, indicator, tooltip};
}
} // namespace

AutoSyncFooterLine autoSyncFooterLine(const sync::AutoSyncStatus& status)
{
    // A conflict wins over a failed state and over plain "sync on", since the user has to act on
    // it.
    if (status.conflict)
        return line(status.differsOnStart ? "choose a side" : "Conflict", AutoSyncFooterLine::attention,
                    onTip);
    // The state is tested before the switch, otherwise trouble with sync off would read "sync
    // off".
    if (status.state == "needs-answer")
        return line("waiting for your answer", AutoSyncFooterLine::attention, onTip);
    if (status.state == "failed")
        return line("failed", AutoSyncFooterLine::attention, onTip);
    if (status.enabled)
        return line("sync on", AutoSyncFooterLine::on, onTip);
    return line("sync off", AutoSyncFooterLine::off, offTip);
}
} // namespace tvrn::ui
