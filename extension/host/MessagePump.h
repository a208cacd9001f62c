#pragma once
// Runs the extension's own UI toolkit message queue where nothing else does (see the platform
// files). Started after the toolkit is initialised, stopped before it is released; message thread.

#include "reaper/ReaperPlugin.h"

namespace tvrn::host
{
void startMessagePump(reaper_plugin_info_t& record);
void stopMessagePump(reaper_plugin_info_t& record);
} // namespace tvrn::host
