#pragma once
// The Linux stand-in for AppKit's host view: what AppKit does to a view on macOS, offered for the
// simulated REAPER and the tests. REAPER's close messages reach the view through SWELL's window
// procedure of its handle. Message thread only.

namespace tvrn::host
{
// AppKit's setFrameSize: the frame takes the size, the resize function gets it truncated.
void setDockHostViewFrame(void* view, double width, double height);
// AppKit's setHidden:.
void setDockHostViewHidden(void* view, bool hidden);
// The live views, for checking that each destroyed view left the registry.
int dockHostViewCount();
} // namespace tvrn::host
