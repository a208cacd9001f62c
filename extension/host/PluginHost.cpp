#include "host/PluginHost.h"

namespace tvrn::host
{
int pluginEntry(HINSTANCE, reaper_plugin_info_t* record)
{
    // Start-up grows here; until then the module loads and declines to stay.
    (void)record;
    return 0;
}
} // namespace tvrn::host
