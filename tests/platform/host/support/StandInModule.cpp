// A stand-in extension module for the host program's tests: it says what REAPER made it do on the
// console, so a test reads the host's behaviour from the program's standard output.
#include "reaper/ReaperFunctions.h"

#include <cstdlib>
#include <string>

namespace
{
reaper_plugin_info_t* reaper = nullptr;
reaper::ShowConsoleMsg_t console = nullptr;
reaper::SetProjExtState_t setProjExtState = nullptr;
int helloCommand = 0;
bool ticked = false;

bool onAction(KbdSectionInfo*, int command, int, int, int, HWND)
{
    if (command != helloCommand)
        return false;
    console("stand-in: hello\n");
    setProjExtState(nullptr, "STAND_IN", "said", "hello");
    return true;
}

void onTimer()
{
    if (!ticked)
        console("stand-in: timer\n");
    ticked = true;
}

// TVRN_STAND_IN_DOCK names a window handle (a number) to hand to REAPER's docker.
void dockFromEnvironment()
{
    const char* handle = std::getenv("TVRN_STAND_IN_DOCK");
    if (handle == nullptr)
        return;
    auto dock = reinterpret_cast<reaper::DockWindowAddEx_t>(reaper->GetFunc("DockWindowAddEx"));
    dock(reinterpret_cast<HWND>(std::strtoull(handle, nullptr, 0)), "Stand-in", "TVRN_STAND_IN_WINDOW", true);
}

int start(reaper_plugin_info_t* record)
{
    reaper = record;
    console = reinterpret_cast<reaper::ShowConsoleMsg_t>(record->GetFunc("ShowConsoleMsg"));
    setProjExtState = reinterpret_cast<reaper::SetProjExtState_t>(record->GetFunc("SetProjExtState"));
    console("stand-in: started\n");
    // "timer": declines with its timer hook left registered, as a careless extension would.
    if (const char* decline = std::getenv("TVRN_STAND_IN_DECLINE"))
    {
        if (std::string(decline) == "timer")
            record->Register("timer", reinterpret_cast<void*>(&onTimer));
        return 0;
    }
    helloCommand = record->Register("command_id", const_cast<char*>("TVRN_STAND_IN_HELLO"));
    record->Register("hookcommand2", reinterpret_cast<void*>(&onAction));
    record->Register("timer", reinterpret_cast<void*>(&onTimer));
    dockFromEnvironment();
    return 1;
}

void stop()
{
    if (reaper == nullptr)
        return;
    reaper->Register("-timer", reinterpret_cast<void*>(&onTimer));
    reaper->Register("-hookcommand2", reinterpret_cast<void*>(&onAction));
    console("stand-in: stopped\n");
    reaper = nullptr;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int ReaperPluginEntry(HINSTANCE,
                                                                        reaper_plugin_info_t* record)
{
    if (record == nullptr)
    {
        stop();
        return 0;
    }
    return start(record);
}
