// Commands, the console, message boxes, folders, refreshes and docking.
#include "sim/ReaperCalls.h"

#include "sim/SimReaper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tvrn::sim
{
// The project handle is ignored; the command goes to the drivers with its flag.
void ReaperCalls::Main_OnCommandEx(int command, int flag, ReaProject*)
{
    sim.drivers().runCommand(command, flag);
}

// Text made of digits is taken as the command number itself: "40044" gives 40044. "_ABC" is looked
// up among the registrations as "ABC", and other names give 0.
int ReaperCalls::NamedCommandLookup(const char* command_name)
{
    if (command_name == nullptr || command_name[0] == '\0')
        return 0;
    const std::string_view name(command_name);
    // isdigit is undefined for negative values, hence the unsigned char parameter.
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        return name.size() > 9 ? 0 : std::atoi(command_name);
    // Commands registered by extensions are named with a leading underscore.
    return name.front() == '_' ? sim.registrations().commandId(name.substr(1)) : 0;
}

int ReaperCalls::ShowMessageBox(const char* msg, const char* title, int type)
{
    // Null texts become empty ones, as a string cannot be built from a null pointer.
    return sim.host().showMessageBox({msg == nullptr ? "" : msg, title == nullptr ? "" : title, type});
}

// The refresh calls here do nothing and leave no record.
void ReaperCalls::TrackList_AdjustWindows(bool) {}

void ReaperCalls::UpdateArrange() {}

void ReaperCalls::UpdateTimeline() {}

void ReaperCalls::ShowConsoleMsg(const char* msg)
{
    if (msg != nullptr)
        sim.host().printConsole(msg);
}

void ReaperCalls::RefreshToolbar2(int, int) {}

const char* ReaperCalls::GetResourcePath()
{
    return sim.host().resourcePath().c_str();
}

bool ReaperCalls::AddExtensionsMainMenu()
{
    // The number of menu hooks is noted on the first call alone, so hooks registered later do not
    // change it.
    if (!sim.host().extensionsMenu)
        sim.host().menuHooksAtExtensionsMenu =
            static_cast<int>(sim.registrations().active("hookcustommenu").size());
    sim.host().extensionsMenu = true;
    return true;
}

// A window has at most one entry: adding it again replaces name and ident in place and keeps its
// position in the list.
void ReaperCalls::DockWindowAddEx(HWND hwnd, const char* name, const char* identstr, bool)
{
    if (hwnd == nullptr)
        return;
    auto& docked = sim.host().docked;
    const auto it =
        std::find_if(docked.begin(), docked.end(), [hwnd](const auto& d) { return d.window == hwnd; });
    HostState::DockedView view{hwnd, name == nullptr ? "" : name, identstr == nullptr ? "" : identstr};
    if (it == docked.end())
        docked.push_back(std::move(view));
    else
        *it = std::move(view);
}

void ReaperCalls::DockWindowRemove(HWND hwnd)
{
    std::erase_if(sim.host().docked, [hwnd](const auto& d) { return d.window == hwnd; });
}

void ReaperCalls::DockWindowActivate(HWND) {}

void ReaperCalls::DockWindowRefreshForHWND(HWND) {}

// The floating flag is set to false even when the answer is -1, which stands for a null window or
// one that is not docked. For a docked window the docker is looked up by the ident it was added
// with.
int ReaperCalls::DockIsChildOfDock(HWND hwnd, bool* isFloatingDockerOut)
{
    if (isFloatingDockerOut != nullptr)
        *isFloatingDockerOut = false;
    const auto& docked = sim.host().docked;
    const auto it =
        std::find_if(docked.begin(), docked.end(), [hwnd](const auto& d) { return d.window == hwnd; });
    return hwnd == nullptr || it == docked.end() ? -1 : sim.host().dockerOf(it->ident);
}

// Works by ident alone, so a docker can be set before any window with that ident is docked.
void ReaperCalls::Dock_UpdateDockID(const char* ident_str, int whichDock)
{
    if (ident_str != nullptr)
        sim.host().dockers[ident_str] = whichDock;
}

void ReaperCalls::screenset_registerNew(char* id, screensetNewCallbackFunc callback, void* param)
{
    // A second registration of the same id is a second entry, as in REAPER.
    if (id != nullptr && callback != nullptr)
        sim.host().screensets.push_back({id, callback, param});
}

// Removes the entries with this param under whatever id they were registered, including repeated
// ones.
void ReaperCalls::screenset_unregisterByParam(void* param)
{
    std::erase_if(sim.host().screensets, [param](const auto& s) { return s.param == param; });
}

void* ReaperCalls::SWELLAPI_GetFunc(const char* name)
{
    return sim.functions().lookupSwell(name);
}
} // namespace tvrn::sim
