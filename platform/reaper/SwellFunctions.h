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

// clang-format off
#define TVRN_SWELL_FUNCTIONS(X) \
    X(BOOL, IsChild, (HWND hwndParent, HWND hwndChild)) \
    X(bool, IsWindowVisible, (HWND hwnd)) \
    X(void, GetWindowRect, (HWND hwnd, RECT* r)) \
    X(void, GetClientRect, (HWND hwnd, RECT* r)) \
    X(LONG_PTR, SetWindowLong, (HWND hwnd, int idx, LONG_PTR val)) \
    X(BOOL, GetCursorPos, (POINT* pt))
// clang-format on

namespace swell
{
// Function pointer types, e.g. swell::IsChild_t.
#define TVRN_SWELL_FUNCTION_TYPE(ret, name, params) using name##_t = ret(*) params;
TVRN_SWELL_FUNCTIONS(TVRN_SWELL_FUNCTION_TYPE)
#undef TVRN_SWELL_FUNCTION_TYPE
} // namespace swell
