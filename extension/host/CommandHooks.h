#pragma once
// REAPER's two command hooks and its toggle-state callback: each command id goes to its work, and
// window, dialog and browser work runs on a later turn of the message loop, outside REAPER's command
// dispatch. Every callback is guarded. REAPER calls them on its main thread.

#include "reaper/ReaperPlugin.h"

#include <functional>
#include <string>

namespace tvrn::host
{
// "hookcommand2": only the command id is looked at.
bool onAction(KbdSectionInfo* section, int command, int value, int valueHighRes, int relativeMode,
              HWND window);
// "hookcommand": the same routing, except that the main window's action is left to the action hook.
bool onCommand(int command, int flag);
// "toggleaction": 1 on, 0 off, -1 for an id that is not one of the extension's actions.
int toggleActionState(int command);

// Posts the Add Cue dialog to the next turn of the message loop.
void requestAddCueDialog();

// Where the Online Manual action sends the browser (a build setting).
const char* onlineManualAddress();

// Opens a web address in the system's default browser; tests put their own in its place.
using BrowserLauncher = std::function<void(const std::string& address)>;
class ScopedBrowserLauncher
{
public:
    explicit ScopedBrowserLauncher(BrowserLauncher launcher);
    ~ScopedBrowserLauncher();
    ScopedBrowserLauncher(const ScopedBrowserLauncher&) = delete;
    ScopedBrowserLauncher& operator=(const ScopedBrowserLauncher&) = delete;

private:
    BrowserLauncher previous;
};
} // namespace tvrn::host
