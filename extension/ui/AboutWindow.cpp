#include "ui/AboutWindow.h"

namespace tvrn::ui::dialogs
{
// The About window is not built yet: nothing opens.
void showAbout() {}
} // namespace tvrn::ui::dialogs
