#pragma once
// What the main window's footer shows of automatic sync: its text, the indicator's state and the
// tooltip, read from the status automatic sync publishes. Pure.

#include "sync/AutoSyncStatus.h"

#include <string>

namespace tvrn::ui
{
struct AutoSyncFooterLine
{
    // The indicator's states.
    static constexpr int off = 0;
    static constexpr int on = 1;
    static constexpr int attention = 3;

    std::string text;
    int indicator = off;
    std::string tooltip;
};

AutoSyncFooterLine autoSyncFooterLine(const sync::AutoSyncStatus& status);
} // namespace tvrn::ui
