#include "host/ExtensionsMenu.h"

#include "host/Guarded.h"

namespace tvrn::host
{
// The extension's submenu and the context-menu decoration are not built yet: REAPER's menus stay
// as they are.
void menuHook(const char*, HMENU, int)
{
    guarded("menu", 0, [] { return 0; });
}
} // namespace tvrn::host
