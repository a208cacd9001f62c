/*
 * Exports the entry point that REAPER calls and passes its arguments to the host.
 */
#include "host/PluginHost.h"

extern "C" __attribute__((visibility("default"))) int ReaperPluginEntry(HINSTANCE instance,
                                                                        reaper_plugin_info_t* record)
{
    return tvrn::host::pluginEntry(instance, record);
}
