/*
 * Answers SWELL's window and menu functions from the simulator's host state. Each call converts
 * between SWELL's types and the host's, then hands over to the windows or menus kept there, so
 * nothing is stored here.
 */
#include "sim/SwellCalls.h"

#include "sim/SimReaper.h"

namespace tvrn::sim
{
int SwellCalls::IsChild(HWND hwndParent, HWND hwndChild)
{
    return sim.host().windows.isChild(hwndParent, hwndChild) ? 1 : 0;
}

bool SwellCalls::IsWindowVisible(HWND hwnd)
{
    const auto* window = sim.host().windows.find(hwnd);
    return window != nullptr && window->visible;
}

bool SwellCalls::GetWindowRect(HWND hwnd, RECT* r)
{
    if (r == nullptr)
        return false;
    // An unknown window still gets its rectangle cleared, so the caller reads no stale values; the
    // return value tells it apart from a placed window with an empty frame.
    const auto* window = sim.host().windows.find(hwnd);
    *r = window == nullptr ? RECT{} : window->frame;
    return window != nullptr;
}

void SwellCalls::GetClientRect(HWND hwnd, RECT* r)
{
    if (r == nullptr)
        return;
    // Client coordinates start at the window's own corner, so left and top are 0 and the size
    // serves as right and bottom.
    const auto* window = sim.host().windows.find(hwnd);
    *r = window == nullptr ? RECT{} : RECT{0, 0, window->clientWidth, window->clientHeight};
}

LONG_PTR SwellCalls::SetWindowLong(HWND hwnd, int idx, LONG_PTR val)
{
    // The window procedure is the one value kept; other indexes answer 0 and change nothing.
    if (hwnd == nullptr || idx != GWL_WNDPROC)
        return 0;
    // A val of 0 becomes a null procedure, which removes the current one.
    return reinterpret_cast<LONG_PTR>(sim.host().windows.setProcedure(hwnd, reinterpret_cast<WNDPROC>(val)));
}
void SwellCalls::GetCursorPos(POINT* pt)
{
    if (pt != nullptr)
        *pt = sim.host().windows.cursor;
}

HWND SwellCalls::GetDlgItem(HWND hwnd, int idx)
{
    return sim.host().windows.dialogItem(hwnd, idx);
}

HMENU SwellCalls::CreatePopupMenu()
{
    return sim.host().menus.create();
}

void SwellCalls::InsertMenuItem(HMENU hMenu, int pos, BOOL byPos, MENUITEMINFO* mi)
{
    sim.host().menus.insert(hMenu, pos, byPos != 0, mi);
}

int SwellCalls::GetMenuItemCount(HMENU hMenu)
{
    return sim.host().menus.count(hMenu);
}

BOOL SwellCalls::GetMenuItemInfo(HMENU hMenu, int pos, BOOL byPos, MENUITEMINFO* mi)
{
    return sim.host().menus.get(hMenu, pos, byPos != 0, mi) ? 1 : 0;
}

BOOL SwellCalls::SetMenuItemInfo(HMENU hMenu, int pos, BOOL byPos, MENUITEMINFO* mi)
{
    return sim.host().menus.set(hMenu, pos, byPos != 0, mi) ? 1 : 0;
}

bool SwellCalls::EnableMenuItem(HMENU hMenu, int idx, int en)
{
    return sim.host().menus.enable(hMenu, idx, en);
}

bool SwellCalls::DeleteMenu(HMENU hMenu, int idx, int flag)
{
    return sim.host().menus.remove(hMenu, idx, flag);
}

bool SwellCalls::CheckMenuItem(HMENU hMenu, int idx, int chk)
{
    return sim.host().menus.check(hMenu, idx, chk);
}
} // namespace tvrn::sim
