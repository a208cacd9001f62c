#pragma once
// SWELL, REAPER's Windows-API layer on macOS and Linux: the plug-in record's GetFunc("SWELLAPI_GetFunc")
// answers a resolver of SWELL's functions by their Win32 names, with Win32 signatures.
// TVRN_SWELL_FUNCTIONS(X) expands X(returnType, name, parameters) once per function we resolve.

#include "reaper/ReaperPlugin.h"

// SWELL's BOOL is Objective-C's on every platform.
using BOOL = signed char;
using LONG_PTR = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// SetWindowLong index of a window's procedure.
inline constexpr int GWL_WNDPROC = -4;

// Window messages REAPER's docker sends to a docked window.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;

// Menu values as SWELL defines them. The MIIM_* masks are SWELL's own, not Win32's (Win32 has STATE 1,
// ID 2, SUBMENU 4, TYPE 0x10), and there is no MIIM_FTYPE or MIIM_STRING: MIIM_TYPE carries the text.
// The MF_* values match Win32's.
inline constexpr UINT MIIM_ID = 1;
inline constexpr UINT MIIM_STATE = 2;
inline constexpr UINT MIIM_TYPE = 4;
inline constexpr UINT MIIM_SUBMENU = 8;
inline constexpr UINT MIIM_DATA = 16;
inline constexpr UINT MIIM_BITMAP = 0x80;
inline constexpr UINT MF_ENABLED = 0;
inline constexpr UINT MF_GRAYED = 1;
inline constexpr UINT MF_DISABLED = 2;
inline constexpr UINT MF_STRING = 0;
inline constexpr UINT MF_UNCHECKED = 0;
inline constexpr UINT MF_CHECKED = 8;
inline constexpr UINT MF_POPUP = 0x10;
inline constexpr UINT MF_BYCOMMAND = 0;
inline constexpr UINT MF_BYPOSITION = 0x400;
inline constexpr UINT MF_SEPARATOR = 0x800;
inline constexpr UINT MFT_STRING = MF_STRING;
inline constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
// SWELL's disabled state is both bits, and GetMenuItemInfo answers both for a disabled item.
inline constexpr UINT MFS_GRAYED = MF_GRAYED | MF_DISABLED;
inline constexpr UINT MFS_CHECKED = MF_CHECKED;

// clang-format off
#define TVRN_SWELL_FUNCTIONS(X) \
    X(int, IsChild, (HWND hwndParent, HWND hwndChild)) \
    X(bool, IsWindowVisible, (HWND hwnd)) \
    X(bool, GetWindowRect, (HWND hwnd, RECT* r)) \
    X(void, GetClientRect, (HWND hwnd, RECT* r)) \
    X(LONG_PTR, SetWindowLong, (HWND hwnd, int idx, LONG_PTR val)) \
    X(void, GetCursorPos, (POINT* pt)) \
    X(HWND, GetDlgItem, (HWND hwnd, int idx)) \
    X(HMENU, CreatePopupMenu, ()) \
    X(void, InsertMenuItem, (HMENU hMenu, int pos, BOOL byPos, MENUITEMINFO* mi)) \
    X(int, GetMenuItemCount, (HMENU hMenu)) \
    X(BOOL, GetMenuItemInfo, (HMENU hMenu, int pos, BOOL byPos, MENUITEMINFO* mi)) \
    X(BOOL, SetMenuItemInfo, (HMENU hMenu, int pos, BOOL byPos, MENUITEMINFO* mi)) \
    X(bool, EnableMenuItem, (HMENU hMenu, int idx, int en)) \
    X(bool, DeleteMenu, (HMENU hMenu, int idx, int flag)) \
    X(bool, CheckMenuItem, (HMENU hMenu, int idx, int chk))
// clang-format on

namespace swell
{
// Function pointer types, e.g. swell::IsChild_t.
#define TVRN_SWELL_FUNCTION_TYPE(ret, name, params) using name##_t = ret(*) params;
TVRN_SWELL_FUNCTIONS(TVRN_SWELL_FUNCTION_TYPE)
#undef TVRN_SWELL_FUNCTION_TYPE
} // namespace swell
