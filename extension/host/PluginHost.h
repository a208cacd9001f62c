#pragma once
// REAPER's entry into the extension, start-up and shutdown, the accessors other parts use to reach
// the long-lived objects, and the open, toggle and is-open operations of the docked windows. All
// of it runs on REAPER's main thread, the UI toolkit's message thread.

#include "capture/CaptureController.h"
#include "host/DockedWindow.h"
#include "host/ReaperApi.h"
#include "reaper/ReaperPlugin.h"
#include "sync/AutoSync.h"
#include "sync/SyncSequencer.h"

#include <string>
#include <vector>

namespace juce
{
class Component;
}

namespace tvrn::host
{
// A record starts the extension, null shuts it down. Answers 1 when the extension stays loaded; a
// start-up that answers 0 has run the shutdown itself, since REAPER unloads the module then.
int pluginEntry(HINSTANCE instance, reaper_plugin_info_t* record);

// False when start-up stopped; what it did so far stays until unregisterExtension.
bool registerExtension(reaper_plugin_info_t& record);
// Safe after any partial start-up, or none.
void unregisterExtension();

// Every REAPER function without which start-up answers 0, in the order it asks for them.
inline std::vector<std::string> requiredReaperFunctions()
{
    auto names = DockedWindow::requiredFunctions();
    const auto api = ReaperApi::requiredFunctions();
    names.insert(names.end(), api.begin(), api.end());
    return names;
}

// Null outside the started span.
sync::SyncSequencer* syncSequencer();
sync::AutoSync* autoSync();
capture::CaptureController* captureController();

void openGma3SyncWindow();
void openLiveCaptureWindow();
void openTrackVisibilityWindow();
void toggleGma3SyncWindow();
void toggleLiveCaptureWindow();
void toggleTrackVisibilityWindow();
void toggleMainWindow();
bool isMainWindowOpen();
bool isGma3SyncWindowOpen();
bool isLiveCaptureWindowOpen();
bool isTrackVisibilityWindowOpen();
// What the grandMA3 Sync window shows now; null while it is closed.
juce::Component* gma3SyncWindowContent();

// The toolbar state of a window's toggle action, refreshed when the window opens or closes.
void refreshToggleState();
void refreshSyncToggleState();
void refreshCaptureToggleState();
void refreshVisibilityToggleState();

// REAPER's exit hook: it only logs; teardown is the null entry's.
void onReaperExit();
} // namespace tvrn::host
