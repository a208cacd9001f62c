/*
 * Sorts command ids from REAPER into the extension's work. Both hooks end in one routing function,
 * which tries the interception of native commands before it compares the id with those kept in the
 * shared host state. Its result tells REAPER whether the command was used up. The toggle-state
 * callback reads the same ids and changes nothing.
 */
#include "host/CommandHooks.h"

#include "host/CommandInterception.h"
#include "host/Guarded.h"
#include "host/HostState.h"
#include "host/PluginHost.h"
#include "ui/CueDialogs.h"
#include "ui/about/AboutWindow.h"

#include <juce_events/juce_events.h>

#ifndef TVRN_ONLINE_MANUAL_URL
#error "TVRN_ONLINE_MANUAL_URL is set by the build"
#endif

namespace tvrn::host
{
namespace
{
void launchInDefaultBrowser(const std::string& address)
{
    juce::URL(juce::String(address)).launchInDefaultBrowser();
}

// Returns a reference so that ScopedBrowserLauncher can swap the stored function in place.
BrowserLauncher& browserLauncher()
{
    static BrowserLauncher launcher = launchInDefaultBrowser;
    return launcher;
}

// Work that opens windows, dialogs or the browser runs after REAPER's callback has returned.
void post(std::function<void()> work)
{
    juce::MessageManager::callAsync(std::move(work));
}

// An id still at 0 in the state matches nothing, not even command 0.
bool is(int id, int command)
{
    return id != 0 && id == command;
}

// REAPER's main section and its alternates; a native command's id means another action elsewhere.
bool isMainSection(const KbdSectionInfo* section)
{
    // A null section counts as the main one: ids 0, 1 to 16 and 100 pass, 17 does not.
    const int id = section == nullptr ? 0 : section->uniqueID;
    return id == 0 || id == 100 || (id >= 1 && id <= 16);
}

bool route(int command, bool inMainSection)
{
    auto& s = state();
    // An intercepted id never reaches the comparisons below. Outside the main section the answer
    // is false at once, so REAPER runs whatever the id means there.
    if (isInterceptedCommand(command))
        return inMainSection && interceptNativeCommand(command);
    // Called directly, not posted, so the mouse position is read while it is still where the user
    // triggered the action; the function posts its dialog itself.
    if (is(s.insertCueCommandId, command))
        insertCueAtPointer();
    else if (is(s.syncCommandId, command))
        post(toggleGma3SyncWindow);
    else if (is(s.captureCommandId, command))
        post(toggleLiveCaptureWindow);
    else if (is(s.visibilityCommandId, command))
        post(toggleTrackVisibilityWindow);
    else if (is(s.manualCommandId, command))
        post([] { browserLauncher()(onlineManualAddress()); });
    else if (is(s.aboutCommandId, command))
        post(ui::dialogs::showAbout);
    else if (is(s.addCueCommandId, command))
        requestAddCueDialog();
    else if (is(s.armCommandId, command))
    {
        // Without a capture object nothing is armed, but the command still counts as handled.
        if (s.capture)
            s.capture->setArmed(!s.capture->isArmed());
    }
    else if (is(s.commandId, command))
        post(toggleMainWindow);
    else
        return false;
    return true;
}
} // namespace

bool onAction(KbdSectionInfo* section, int command, int, int, int, HWND)
{
    return guarded("action", false, [section, command] { return route(command, isMainSection(section)); });
}

// REAPER calls this one for main-section actions only, and for a menu click through Main_OnCommand
// alone: the extension's toggles work from here as from the action hook.
bool onCommand(int command, int)
{
    // This hook is given no section, so the main one is assumed.
    return guarded("command", false, [command] { return route(command, true); });
}

int toggleActionState(int command)
{
    return guarded("toggle state", -1,
                   [command]
                   {
                       // A known action whose window or capture object is absent reports 0; only
                       // an id that matches none of the five reports -1.
                       const auto& s = state();
                       if (is(s.armCommandId, command))
                           return s.capture && s.capture->isArmed() ? 1 : 0;
                       if (is(s.syncCommandId, command))
                           return isGma3SyncWindowOpen() ? 1 : 0;
                       if (is(s.captureCommandId, command))
                           return isLiveCaptureWindowOpen() ? 1 : 0;
                       if (is(s.visibilityCommandId, command))
                           return isTrackVisibilityWindowOpen() ? 1 : 0;
                       if (is(s.commandId, command))
                           return isMainWindowOpen() ? 1 : 0;
                       return -1;
                   });
}

void requestAddCueDialog()
{
    // The state is read when the posted work runs, not when it is requested, because the reader or
    // writer may be gone by then.
    post(
        []
        {
            const auto& s = state();
            if (s.reaperApi && s.projectReader && s.projectWriter)
                ui::dialogs::showAddCueDialog(*s.reaperApi, *s.projectReader, *s.projectWriter, {});
        });
}

const char* onlineManualAddress()
{
    return TVRN_ONLINE_MANUAL_URL;
}

// The exchange keeps the launcher that was in place, so nested overrides restore one another when
// destroyed in reverse order.
ScopedBrowserLauncher::ScopedBrowserLauncher(BrowserLauncher launcher)
    : previous(std::exchange(browserLauncher(), std::move(launcher)))
{
}

ScopedBrowserLauncher::~ScopedBrowserLauncher()
{
    browserLauncher() = std::move(previous);
}
} // namespace tvrn::host
