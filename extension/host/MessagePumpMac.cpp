// REAPER's run loop on macOS dispatches every copy of the UI toolkit's messages: nothing to do.
#include "host/MessagePump.h"

namespace tvrn::host
{
void startMessagePump(reaper_plugin_info_t&) {}

void stopMessagePump(reaper_plugin_info_t&) {}
} // namespace tvrn::host
