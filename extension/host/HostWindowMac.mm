// The AppKit host view of a docked window. SWELL, REAPER's Windows-API layer on macOS, treats an
// NSView as a window handle and hands window messages to views that answer onSwellMessage:p1:p2:;
// that is how the view hears REAPER's docker close it. Built without ARC.
#include "host/HostWindow.h"

#include "host/Log.h"

#import <AppKit/AppKit.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace
{
struct Callbacks
{
    tvrn::host::DockHostResize resize;
    tvrn::host::DockHostClose close;
};

// By the view's address; kept for the life of the process.
std::map<void*, std::unique_ptr<Callbacks>>& registry()
{
    static auto* views = new std::map<void*, std::unique_ptr<Callbacks>>();
    return *views;
}

const char* yesNo(BOOL value)
{
    return value ? "yes" : "no";
}
} // namespace

@interface TVRNDockHostView : NSView
{
@public
    const tvrn::host::DockHostResize* resizeCallback;
    const tvrn::host::DockHostClose* closeCallback;
}
- (void)setResizeCallback:(const tvrn::host::DockHostResize*)callback;
- (void)setCloseCallback:(const tvrn::host::DockHostClose*)callback;
- (std::intptr_t)onSwellMessage:(unsigned int)message p1:(std::int64_t)wParam p2:(std::int64_t)lParam;
@end

@implementation TVRNDockHostView

- (BOOL)isFlipped
{
    return YES;
}

- (void)setFrameSize:(NSSize)newSize
{
    [super setFrameSize:newSize];
    if (resizeCallback != nullptr && *resizeCallback)
        (*resizeCallback)(static_cast<int>(newSize.width), static_cast<int>(newSize.height));
}

- (void)setResizeCallback:(const tvrn::host::DockHostResize*)callback
{
    resizeCallback = callback;
}

- (void)setCloseCallback:(const tvrn::host::DockHostClose*)callback
{
    closeCallback = callback;
}

- (void)viewDidHide
{
    [super viewDidHide];
    tvrn::host::logTrace(std::string("dock host: view hidden (own=") + yesNo([self isHidden]) + ")");
}

- (void)viewDidUnhide
{
    [super viewDidUnhide];
    tvrn::host::logTrace(std::string("dock host: view unhidden (own=") + yesNo([self isHidden]) + ")");
}

- (void)viewDidMoveToSuperview
{
    [super viewDidMoveToSuperview];
    tvrn::host::logTrace(std::string("dock host: superview now ") +
                         ([self superview] != nil ? "set" : "none"));
}

- (void)viewDidMoveToWindow
{
    [super viewDidMoveToWindow];
    tvrn::host::logTrace(std::string("dock host: window now ") + ([self window] != nil ? "set" : "none"));
}

- (std::intptr_t)onSwellMessage:(unsigned int)message p1:(std::int64_t)wParam p2:(std::int64_t)lParam
{
    if (message == 16 || message == 2)
    {
        tvrn::host::logTrace("dock host: close requested by message " + std::to_string(message));
        if (closeCallback != nullptr && *closeCallback)
            (*closeCallback)();
    }
    else
        tvrn::host::logTrace("dock host: unhandled message " + std::to_string(message) +
                             " wParam=" + std::to_string(wParam) + " lParam=" + std::to_string(lParam));
    return 0;
}

@end

namespace tvrn::host
{
void* createDockHostView(int width, int height, DockHostResize resize, DockHostClose close)
{
    TVRNDockHostView* view = [[TVRNDockHostView alloc] initWithFrame:NSMakeRect(0, 0, width, height)];
    [view setAutoresizingMask:NSViewWidthSizable | NSViewHeightSizable];
    auto callbacks = std::make_unique<Callbacks>(Callbacks{std::move(resize), std::move(close)});
    [view setResizeCallback:&callbacks->resize];
    [view setCloseCallback:&callbacks->close];
    registry()[view] = std::move(callbacks);
    return view;
}

void getDockHostViewSize(void* handle, int& width, int& height)
{
    if (handle == nullptr)
        return;
    const NSRect bounds = [static_cast<NSView*>(handle) bounds];
    width = static_cast<int>(bounds.size.width);
    height = static_cast<int>(bounds.size.height);
}

std::string describeDockHostView(void* handle)
{
    if (handle == nullptr)
        return "hostView=null";
    NSView* view = static_cast<NSView*>(handle);
    const NSRect frame = [view frame];
    return "nsview frame=" + std::to_string(static_cast<int>(frame.size.width)) + "x" +
           std::to_string(static_cast<int>(frame.size.height)) +
           " hidden=" + ([view isHidden] ? "true" : "false") +
           " window=" + ([view window] != nil ? "attached" : "none");
}

void destroyDockHostView(void* handle)
{
    if (handle == nullptr)
        return;
    TVRNDockHostView* view = static_cast<TVRNDockHostView*>(handle);
    [view setResizeCallback:nullptr];
    [view setCloseCallback:nullptr];
    registry().erase(handle);
    [view removeFromSuperview];
    [view release];
}

void attachToDockHostView(void* view, juce::Component& component)
{
    component.addToDesktop(0, view);
}

void detachFromDockHostView(void*, juce::Component& component)
{
    component.removeFromDesktop();
}

bool hostWindowGeometry(void* windowOrView, HostWindowGeometry& out)
{
    if (windowOrView == nullptr)
        return false;
    id object = static_cast<id>(windowOrView);
    NSWindow* window = nil;
    if ([object isKindOfClass:[NSWindow class]])
        window = object;
    else if ([object isKindOfClass:[NSView class]])
        window = [static_cast<NSView*>(object) window];
    if (window == nil)
        return false;
    const NSRect frame = [window frame];
    const NSRect content = [window contentRectForFrameRect:frame];
    WindowFrames frames;
    frames.visible = [window isVisible];
    frames.frameX = frame.origin.x;
    frames.frameY = frame.origin.y;
    frames.frameWidth = frame.size.width;
    frames.frameHeight = frame.size.height;
    frames.contentX = content.origin.x;
    frames.contentY = content.origin.y;
    frames.contentWidth = content.size.width;
    frames.contentHeight = content.size.height;
    NSArray<NSScreen*>* screens = [NSScreen screens];
    if ([screens count] > 0)
        frames.primaryScreenHeight = [[screens objectAtIndex:0] frame].size.height;
    return hostWindowGeometry(frames, out);
}

FocusResult focusNativeView(void* handle)
{
    if (handle == nullptr)
        return FocusResult::noNativeView;
    NSView* view = static_cast<NSView*>(handle);
    NSWindow* window = [view window];
    if (window == nil)
        return FocusResult::viewHasNoWindow;
    if ([window firstResponder] == view)
        return FocusResult::alreadyFirstResponder;
    return [window makeFirstResponder:view] ? FocusResult::becameFirstResponder : FocusResult::viewRefused;
}

bool hostApplicationIsInFront(void*)
{
    return [NSApp isActive] == YES;
}
} // namespace tvrn::host
