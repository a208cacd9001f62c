#pragma once

#include "reaper/SwellFunctions.h"

#include <map>
#include <set>
#include <utility>

namespace tvrn::sim
{
// The windows SWELL knows: REAPER's main window with its place on the screen, and the window
// procedures and child windows of handles the extension hands over. A handle SWELL does not know
// is no window: not visible, an empty rectangle, no procedure.
class SimWindows
{
public:
    struct Window
    {
        // Screen coordinates, y downwards from the top of the primary screen.
        RECT frame{};
        int clientWidth = 0;
        int clientHeight = 0;
        bool visible = false;
    };

    // The mouse pointer in screen coordinates (GetCursorPos).
    POINT cursor{0, 0};

    // A window SWELL answers for; a second call replaces what it knew.
    void place(HWND handle, Window window) { known[handle] = window; }
    const Window* find(HWND handle) const;

    void addChild(HWND parent, HWND child) { children.insert({parent, child}); }
    // A child window known by its dialog id (GetDlgItem); it is also a child for isChild.
    void addDialogItem(HWND parent, int id, HWND child)
    {
        items[{parent, id}] = child;
        addChild(parent, child);
    }
    // Null when the window has no child of that id.
    HWND dialogItem(HWND parent, int id) const;
    // Win32's IsChild: a descendant, never the window itself.
    bool isChild(HWND parent, HWND child) const;

    // SetWindowLong(GWL_WNDPROC): answers the procedure it replaces; null takes it away.
    WNDPROC setProcedure(HWND handle, WNDPROC procedure);
    WNDPROC procedure(HWND handle) const;
    // SendMessage: the window's procedure, or 0 when it has none.
    LRESULT send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    std::map<HWND, Window> known;
    std::set<std::pair<HWND, HWND>> children;
    std::map<HWND, WNDPROC> procedures;
    std::map<std::pair<HWND, int>, HWND> items;
};
} // namespace tvrn::sim
