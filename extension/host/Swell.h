#pragma once
// SWELL, REAPER's Windows-API layer, as REAPER hands it to extensions: resolved once at start-up
// through the plug-in record and let go at shutdown. Without SWELL every call gives the neutral
// answer. Message thread only.

#include "reaper/SwellFunctions.h"

#include <optional>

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
// Hands the window's messages to a procedure (null takes it back); false without SWELL.
bool setWindowProcedure(HWND window, WNDPROC procedure);
} // namespace tvrn::host::swell
