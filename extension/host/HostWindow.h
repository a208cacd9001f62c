#pragma once
// The native side of docked windows and of REAPER's main window: the host view a docked window
// hands to REAPER's docker, the screen geometry of REAPER's main window and keyboard focus for a
// native view. AppKit on macOS (HostWindowMac.mm); on Linux a stand-in with the same behaviour
// (HostWindowLinux.cpp). Views and windows are opaque handles. Message thread only: AppKit, SWELL
// and the UI toolkit call all of this there, so nothing here takes a lock.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>

namespace tvrn::host
{
// REAPER's main window on screen: the frame's top-left corner (y downwards from the top of the
// primary screen), its size and the height of its title bar (frame minus content, at least 0).
struct HostWindowGeometry
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int titleBarHeight = 0;
};

enum class FocusResult
{
    alreadyFirstResponder = 0,
    becameFirstResponder = 1,
    viewRefused = 2,
    viewHasNoWindow = 3,
    noNativeView = 4,
};
const char* describe(FocusResult result);

using DockHostResize = std::function<void(int width, int height)>;
using DockHostClose = std::function<void()>;

// A new host view of that size, in no window yet; the caller owns it until destroyDockHostView.
// resize gets every new frame size (truncated), close REAPER's close and destroy messages.
void* createDockHostView(int width, int height, DockHostResize resize, DockHostClose close);
// The view's size; a null view leaves both unchanged.
void getDockHostViewSize(void* view, int& width, int& height);
// "nsview frame=<w>x<h> hidden=<true|false> window=<attached|none>", or "hostView=null".
std::string describeDockHostView(void* view);
// The callbacks are gone first, so a late frame change or message reaches nothing.
void destroyDockHostView(void* view);
// Puts the component inside the view as a child window (style flags 0), and takes it out again.
void attachToDockHostView(void* view, juce::Component& component);
void detachFromDockHostView(void* view, juce::Component& component);

// True and the geometry when the handle is a visible window, or a view in one, with a positive
// size, and a screen exists. Callers zero the record first: a false answer may leave it half written.
bool hostWindowGeometry(void* windowOrView, HostWindowGeometry& out);

// A window as AppKit describes it: frame and content rectangles in screen points with the origin
// at the primary screen's bottom-left corner, y upwards.
struct WindowFrames
{
    bool visible = false;
    double frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    double contentX = 0, contentY = 0, contentWidth = 0, contentHeight = 0;
    // The primary screen's frame height (0 when it cannot be read); none when there is no screen.
    std::optional<double> primaryScreenHeight;
};
// The arithmetic of hostWindowGeometry once the frames are read.
bool hostWindowGeometry(const WindowFrames& window, HostWindowGeometry& out);

FocusResult focusNativeView(void* view);

// Whether REAPER is the application in front. The Linux stand-in has no applications to compare:
// it answers whether REAPER's main window is visible.
bool hostApplicationIsInFront(void* mainWindow);
} // namespace tvrn::host
