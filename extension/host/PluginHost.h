#pragma once

#include "reaper/ReaperPlugin.h"

namespace tvrn::host
{
// REAPER's entry into the extension: a record starts it, null shuts it down. REAPER calls it on its
// main thread, the message thread.
// Answers 1 when the extension stays loaded.
int pluginEntry(HINSTANCE instance, reaper_plugin_info_t* record);
} // namespace tvrn::host
