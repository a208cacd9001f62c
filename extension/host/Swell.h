#pragma once
// SWELL, REAPER's Windows-API layer, as REAPER hands it to extensions: resolved once at start-up
// through the plug-in record and let go at shutdown. Without SWELL every call gives the neutral
// answer. Message thread only.

#include "reaper/SwellFunctions.h"

#include <optional>
#include <string>

namespace tvrn::host::swell
{
void bind(reaper_plugin_info_t& record);
void unbind();

// Win32's IsChild: a descendant window, never the window itself.
bool isChild(HWND parent, HWND child);
bool isWindowVisible(HWND window);
// The window's frame in screen coordinates and its client area's size; nothing without SWELL.
std::optional<RECT> windowRect(HWND window);
std::optional<RECT> clientRect(HWND window);
// The mouse pointer in screen coordinates; nothing without SWELL.
std::optional<POINT> cursorPosition();
// The child window of that dialog id (GetDlgItem); null without one or without SWELL.
HWND dialogItem(HWND window, int id);
// Hands the window's messages to a procedure (null takes it back); false without SWELL.
bool setWindowProcedure(HWND window, WNDPROC procedure);

// One menu entry as SWELL reads it back.
struct MenuEntry
{
    int id = 0;
    UINT state = 0;
    UINT type = MFT_STRING;
    HMENU submenu = nullptr;
    std::string text;

    bool operator==(const MenuEntry&) const = default;
};

// Null without SWELL.
HMENU createPopupMenu();
int menuItemCount(HMENU menu);
// The entry at a position; nothing when SWELL cannot read it. At most 511 bytes of text are read.
std::optional<MenuEntry> menuEntry(HMENU menu, int position);
// Inserts by position: a command or separator entry, or a submenu the menu then owns.
void insertMenuEntry(HMENU menu, int position, const MenuEntry& entry);
void setMenuState(HMENU menu, int position, UINT state);
void greyMenuItem(HMENU menu, int position);
void deleteMenuItem(HMENU menu, int position);
// By command id, which reaches the entries of submenus.
void checkMenuCommand(HMENU menu, int command, bool checked);
} // namespace tvrn::host::swell
