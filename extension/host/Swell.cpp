/*
 * Reaches the SWELL window and menu functions through pointers that REAPER hands out at run time.
 * bind fills one shared table, and the wrappers below it read their pointer from there, so bind
 * has to run before they do anything useful. Until then, after unbind, or when a function was not
 * found, a wrapper gives a neutral answer: false, null, zero, an empty optional or no action. The
 * table has no lock, so binding must not overlap with calls.
 */
#include "host/Swell.h"

#include "reaper/ReaperFunctions.h"

namespace tvrn::host::swell
{
namespace
{
struct Functions
{
// The same list declares the pointers here and fetches them in bind, so a function added to it
// gets both.
#define TVRN_SWELL_ENTRY(ret, name, params) ::swell::name##_t name = nullptr;
    TVRN_SWELL_FUNCTIONS(TVRN_SWELL_ENTRY)
#undef TVRN_SWELL_ENTRY
};

Functions fn;
} // namespace

void bind(reaper_plugin_info_t& record)
{
    // Cleared first, so that an early return below leaves no pointers from a previous bind.
    fn = {};
    if (record.GetFunc == nullptr)
        return;
    // Two steps: REAPER's GetFunc gives SWELL's own lookup function, which then resolves each
    // name.
    const auto resolve = reinterpret_cast<reaper::SWELLAPI_GetFunc_t>(record.GetFunc("SWELLAPI_GetFunc"));
    if (resolve == nullptr)
        return;
#define TVRN_SWELL_FETCH(ret, name, params) fn.name = reinterpret_cast<::swell::name##_t>(resolve(#name));
    TVRN_SWELL_FUNCTIONS(TVRN_SWELL_FETCH)
#undef TVRN_SWELL_FETCH
}

void unbind()
{
    fn = {};
}

bool isChild(HWND parent, HWND child)
{
    return fn.IsChild != nullptr && parent != nullptr && child != nullptr && fn.IsChild(parent, child) != 0;
}

bool isWindowVisible(HWND window)
{
    return fn.IsWindowVisible != nullptr && window != nullptr && fn.IsWindowVisible(window);
}

std::optional<RECT> windowRect(HWND window)
{
    if (fn.GetWindowRect == nullptr || window == nullptr)
        return std::nullopt;
    // Zeroed, so a call that leaves it untouched yields an empty rectangle, not stray values.
    RECT r{};
    fn.GetWindowRect(window, &r);
    return r;
}

std::optional<RECT> clientRect(HWND window)
{
    if (fn.GetClientRect == nullptr || window == nullptr)
        return std::nullopt;
    RECT r{};
    fn.GetClientRect(window, &r);
    return r;
}

std::optional<POINT> cursorPosition()
{
    // SWELL's GetCursorPos answers nothing: it always fills the point.
    POINT point{};
    if (fn.GetCursorPos == nullptr)
        return std::nullopt;
    fn.GetCursorPos(&point);
    return point;
}

HWND dialogItem(HWND window, int id)
{
    return fn.GetDlgItem != nullptr && window != nullptr ? fn.GetDlgItem(window, id) : nullptr;
}

bool setWindowProcedure(HWND window, WNDPROC procedure)
{
    if (fn.SetWindowLong == nullptr || window == nullptr)
        return false;
    // The previous procedure, which SetWindowLong returns, is not kept; true means only that the
    // call was made.
    fn.SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return true;
}

HMENU createPopupMenu()
{
    return fn.CreatePopupMenu == nullptr ? nullptr : fn.CreatePopupMenu();
}

int menuItemCount(HMENU menu)
{
    return fn.GetMenuItemCount == nullptr || menu == nullptr ? 0 : fn.GetMenuItemCount(menu);
}

std::optional<MenuEntry> menuEntry(HMENU menu, int position)
{
    if (fn.GetMenuItemInfo == nullptr || menu == nullptr)
        return std::nullopt;
    char text[512] = {};
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_TYPE | MIIM_SUBMENU;
    info.dwTypeData = text;
    info.cch = sizeof(text);
    if (fn.GetMenuItemInfo(menu, position, 1, &info) == 0)
        return std::nullopt;
    // Guarantees an end for the std::string below even if all 512 bytes were filled; at most 511
    // remain.
    text[sizeof(text) - 1] = '\0';
    return MenuEntry{static_cast<int>(info.wID), info.fState, info.fType, info.hSubMenu,
                     (info.fType & MFT_SEPARATOR) != 0 ? std::string() : std::string(text)};
}

void insertMenuEntry(HMENU menu, int position, const MenuEntry& entry)
{
    if (fn.InsertMenuItem == nullptr || menu == nullptr)
        return;
    // A copy, because dwTypeData wants a writable pointer and entry is const; it lives until the
    // call returns.
    std::string text = entry.text;
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    // The submenu bit is set only when there is a submenu to attach.
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_TYPE | (entry.submenu != nullptr ? MIIM_SUBMENU : 0u);
    info.wID = static_cast<UINT>(entry.id);
    info.fState = entry.state;
    info.fType = entry.type;
    info.hSubMenu = entry.submenu;
    info.dwTypeData = (entry.type & MFT_SEPARATOR) != 0 ? nullptr : text.data();
    info.cch = static_cast<int>(text.size());
    fn.InsertMenuItem(menu, position, 1, &info);
}

void setMenuState(HMENU menu, int position, UINT state)
{
    if (fn.SetMenuItemInfo == nullptr || menu == nullptr)
        return;
    MENUITEMINFO info{};
    info.cbSize = sizeof(info);
    // Only the state is masked in, so text, id and submenu stay as they are.
    info.fMask = MIIM_STATE;
    info.fState = state;
    fn.SetMenuItemInfo(menu, position, 1, &info);
}

void greyMenuItem(HMENU menu, int position)
{
    if (fn.EnableMenuItem != nullptr && menu != nullptr)
        fn.EnableMenuItem(menu, position, static_cast<int>(MF_BYPOSITION | MF_GRAYED));
}

void deleteMenuItem(HMENU menu, int position)
{
    if (fn.DeleteMenu != nullptr && menu != nullptr)
        fn.DeleteMenu(menu, position, static_cast<int>(MF_BYPOSITION));
}

void checkMenuCommand(HMENU menu, int command, bool checked)
{
    // Finds the item by command id, unlike the position-based functions above.
    if (fn.CheckMenuItem != nullptr && menu != nullptr)
        fn.CheckMenuItem(menu, command,
                         static_cast<int>(MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)));
}
} // namespace tvrn::host::swell
