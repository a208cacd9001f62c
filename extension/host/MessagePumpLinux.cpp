// The module carries its own copy of the UI toolkit and exports nothing but its entry, so on Linux
// no other code in REAPER's process dispatches its message queue: its posted calls, timers and
// window events would never run. REAPER calls a "timer" hook on its main thread about 30 times a
// second; each call dispatches whatever the queue holds. (On macOS every copy of the toolkit posts
// to the application's one run loop, which REAPER runs.)
#include "host/MessagePump.h"

#include "host/Guarded.h"
#include "host/Log.h"
#include "reaper/ReaperFunctions.h"

#include <juce_events/juce_events.h>

namespace tvrn::host
{
namespace
{
void dispatchPendingMessages()
{
    guarded("message loop", 0,
            []
            {
                if (auto* messages = juce::MessageManager::getInstanceWithoutCreating())
                    messages->runDispatchLoopUntil(0);
                return 0;
            });
}
} // namespace

void startMessagePump(reaper_plugin_info_t& record)
{
    if (record.Register("timer", reinterpret_cast<void*>(&dispatchPendingMessages)) == 0)
        logError("REAPER refused the timer hook; the extension's windows and timers will not run");
}

void stopMessagePump(reaper_plugin_info_t& record)
{
    record.Register("-timer", reinterpret_cast<void*>(&dispatchPendingMessages));
}
} // namespace tvrn::host
