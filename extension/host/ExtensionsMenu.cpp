/*
 * Routes REAPER's menu hook by menu name and flag. On the Extensions menu, flag 0 builds the
 * submenu and flag 1 refreshes its check marks. A context menu about to show is first restored if
 * it still carries an earlier change, then reduced again if the pointer is over the extension's
 * own track. What was taken out waits in decorations until the hook next sees the same handle,
 * since nothing here runs when a menu closes. Command ids come from the shared host state, and an
 * id of 0 leaves its entry out.
 */
#include "host/ExtensionsMenu.h"

#include "host/CommandInterception.h"
#include "host/Guarded.h"
#include "host/HostState.h"
#include "host/PluginHost.h"
#include "host/Swell.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace tvrn::host
{
namespace
{
struct RemovedEntry
{
    // Index in the menu before any change; undo inserts in ascending order to hit it exactly.
    int position = 0;
    swell::MenuEntry entry;
};

struct GreyedEntry
{
    int position = 0;
    UINT state = 0;
};

// A context menu as the hook changed it. REAPER may destroy a menu and hand its handle to a new one,
// so the decorated menu's entries are kept as a fingerprint: a menu under the same handle is restored
// only while it still reads back exactly so, otherwise the decoration is dropped.
struct MenuDecoration
{
    HMENU menu = nullptr;
    std::vector<RemovedEntry> removed;
    std::vector<GreyedEntry> greyed;
    int inserted = 0;
    std::vector<swell::MenuEntry> fingerprint;
};

std::vector<MenuDecoration> decorations;

struct SubmenuEntry
{
    const char* text;
    int HostState::*commandId;
};

// A null command id is a separator.
const SubmenuEntry submenuEntries[] = {
    {"Add Cue...", &HostState::addCueCommandId},
    {"Arm/Disarm Live Capture", &HostState::armCommandId},
    {nullptr, nullptr},
    {"Show/hide Tavrin", &HostState::commandId},
    {"Show/hide grandMA3 Sync", &HostState::syncCommandId},
    {"Show/hide Live Capture", &HostState::captureCommandId},
    {"Show/hide Track Visibility", &HostState::visibilityCommandId},
    {nullptr, nullptr},
    {"Online Manual", &HostState::manualCommandId},
    {"About", &HostState::aboutCommandId},
};

swell::MenuEntry separator()
{
    return {0, 0, MFT_SEPARATOR, nullptr, {}};
}

// One command entry by position; the position advances only when something was inserted.
void addItem(HMENU menu, int& position, const char* text, int command)
{
    // Id 0 means REAPER has not assigned the action; the next item then takes this position.
    if (command == 0)
        return;
    swell::insertMenuEntry(menu, position++, {command, 0, MFT_STRING, nullptr, text});
}

void addSubmenu(HMENU extensions)
{
    HMENU submenu = swell::createPopupMenu();
    if (submenu == nullptr)
        return;
    const auto& s = state();
    int position = 0;
    for (const auto& entry : submenuEntries)
        if (entry.commandId == nullptr)
            swell::insertMenuEntry(submenu, position++, separator());
        else
            addItem(submenu, position, entry.text, s.*entry.commandId);
    swell::insertMenuEntry(extensions, swell::menuItemCount(extensions),
                           {0, 0, MFT_STRING, submenu, "Tavrin"});
}

void setCheckMarks(HMENU extensions)
{
    const auto& s = state();
    if (s.commandId == 0)
        return;
    swell::checkMenuCommand(extensions, s.commandId, isMainWindowOpen());
    const std::pair<int, bool> toggles[] = {
        {s.armCommandId, s.capture && s.capture->isArmed()},
        {s.syncCommandId, isGma3SyncWindowOpen()},
        {s.captureCommandId, isLiveCaptureWindowOpen()},
        {s.visibilityCommandId, isTrackVisibilityWindowOpen()},
    };
    for (const auto& [command, on] : toggles)
        if (command != 0)
            swell::checkMenuCommand(extensions, command, on);
}

std::vector<swell::MenuEntry> readMenu(HMENU menu)
{
    std::vector<swell::MenuEntry> entries;
    const int count = swell::menuItemCount(menu);
    for (int position = 0; position < count; ++position)
        if (auto entry = swell::menuEntry(menu, position))
            entries.push_back(std::move(*entry));
    return entries;
}

// Inserted entries go first, so that the recorded positions count again. For a menu A, Sub, B,
// decorate leaves Insert Cue, Sub; undo deletes index 0, puts A back at 0 and B at 2, then resets
// Sub's state at 1.
void undo(const MenuDecoration& decoration)
{
    for (int i = 0; i < decoration.inserted; ++i)
        swell::deleteMenuItem(decoration.menu, 0);
    for (const auto& removed : decoration.removed)
        swell::insertMenuEntry(decoration.menu, removed.position, removed.entry);
    for (const auto& greyed : decoration.greyed)
        swell::setMenuState(decoration.menu, greyed.position, greyed.state);
}

void restore(HMENU menu)
{
    const auto it = std::find_if(decorations.begin(), decorations.end(),
                                 [menu](const MenuDecoration& d) { return d.menu == menu; });
    if (it == decorations.end())
        return;
    // Taken out of the list before the check, so a menu that no longer matches is forgotten as
    // well.
    const MenuDecoration decoration = std::move(*it);
    decorations.erase(it);
    if (readMenu(menu) == decoration.fingerprint)
        undo(decoration);
}

void decorate(HMENU menu)
{
    const auto& s = state();
    MenuDecoration decoration{menu, {}, {}, 0, {}};
    const int count = swell::menuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        auto entry = swell::menuEntry(menu, position);
        if (!entry)
            continue;
        // Submenus stay in place, greyed; only plain entries and separators are deleted.
        if (entry->submenu != nullptr)
        {
            decoration.greyed.push_back({position, entry->state});
            swell::greyMenuItem(menu, position);
        }
        else
            decoration.removed.push_back({position, std::move(*entry)});
    }
    // From last to first, because each deletion shifts the later entries: removing 0 first would
    // move the entry recorded at 2 to 1.
    for (auto it = decoration.removed.rbegin(); it != decoration.removed.rend(); ++it)
        swell::deleteMenuItem(menu, it->position);
    if (s.insertCueCommandId != 0)
    {
        // Records the target while the menu opens, as choosing the entry moves the pointer away.
        // Without a cursor position an empty target is passed.
        if (const auto mouse = swell::cursorPosition())
            rememberMenuTarget(targetAt(mouse->x, mouse->y));
        else
            rememberMenuTarget({});
        swell::insertMenuEntry(menu, 0, {s.insertCueCommandId, 0, MFT_STRING, nullptr, "Insert Cue..."});
        decoration.inserted = 1;
    }
    // Read only after every change, greying and the new entry included, as restore compares the
    // menu in this state.
    decoration.fingerprint = readMenu(menu);
    decorations.push_back(std::move(decoration));
}

void contextMenu(HMENU menu)
{
    // Runs before the test below, so a handle decorated earlier is restored even when the pointer
    // is now elsewhere, and decorate does not start from its own output.
    restore(menu);
    if (!state().reaperApi || !pointerIsOverOurTrack())
        return;
    decorate(menu);
}
} // namespace

void menuHook(const char* menuName, HMENU menu, int flag)
{
    guarded("menu", 0,
            [&]
            {
                // A string_view must not be built from null.
                if (menuName == nullptr)
                    return 0;
                const std::string_view name(menuName);
                if (name.starts_with("Main "))
                {
                    if (name == "Main extensions" && flag == 0)
                        addSubmenu(menu);
                    else if (name == "Main extensions" && flag == 1)
                        setCheckMarks(menu);
                }
                else if (flag == 1 && menu != nullptr)
                    contextMenu(menu);
                return 0;
            });
}

void forgetMenuDecorations()
{
    decorations.clear();
}
} // namespace tvrn::host
