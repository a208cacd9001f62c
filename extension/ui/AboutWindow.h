#pragma once

namespace tvrn::ui::dialogs
{
// The modal About window. Message thread only.
void showAbout();
} // namespace tvrn::ui::dialogs
