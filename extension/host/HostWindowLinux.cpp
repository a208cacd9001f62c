// The Linux stand-in for the AppKit host view (HostWindowMac.mm). Where a display is there, the view
// is a window of its own on it and its handle is that X window, so that REAPER's docker (here the
// simulated one) holds a real window; without a display the handle is the view's address. Window
// messages come through SWELL: the view hands its handle's window procedure to SWELL, as a SWELL
// window's procedure gets REAPER's messages, and takes it back before it goes.
#include "host/HostWindowLinux.h"
#include "host/HostWindow.h"

#include "host/Guarded.h"
#include "host/Log.h"
#include "host/Swell.h"

#include <cstdint>
#include <map>
#include <memory>

namespace tvrn::host
{
namespace
{
struct Callbacks
{
    DockHostResize resize;
    DockHostClose close;
};

class StandInView : public juce::Component
{
public:
    StandInView(int width, int height) : frameWidth(width), frameHeight(height)
    {
        setOpaque(true);
        setSize(width, height);
    }

    const DockHostResize* resizeCallback = nullptr;
    const DockHostClose* closeCallback = nullptr;
    double frameWidth;
    double frameHeight;

    void setFrameSize(double width, double height)
    {
        frameWidth = width;
        frameHeight = height;
        setSize(static_cast<int>(width), static_cast<int>(height));
        if (resizeCallback != nullptr && *resizeCallback)
            (*resizeCallback)(static_cast<int>(width), static_cast<int>(height));
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    // The window manager resized the window.
    void resized() override
    {
        if (getWidth() != static_cast<int>(frameWidth) || getHeight() != static_cast<int>(frameHeight))
            setFrameSize(getWidth(), getHeight());
    }
};

struct Entry
{
    std::unique_ptr<Callbacks> callbacks;
    std::unique_ptr<StandInView> view;
};

// By the view's handle. Empty again once every view is destroyed, before the toolkit goes.
std::map<void*, Entry>& registry()
{
    static std::map<void*, Entry> views;
    return views;
}

StandInView* find(void* handle)
{
    const auto it = registry().find(handle);
    return it == registry().end() ? nullptr : it->second.view.get();
}

bool hasDisplay()
{
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

void handleMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    StandInView* view = find(handle);
    if (view == nullptr)
        return;
    if (message == WM_CLOSE || message == WM_DESTROY)
    {
        logTrace("dock host: close requested by message " + std::to_string(message));
        if (view->closeCallback != nullptr && *view->closeCallback)
            (*view->closeCallback)();
    }
    else
        logTrace("dock host: unhandled message " + std::to_string(message) +
                 " wParam=" + std::to_string(static_cast<std::int64_t>(wParam)) +
                 " lParam=" + std::to_string(static_cast<std::int64_t>(lParam)));
}

// SWELL's window procedure of the view's handle; it always answers 0.
LRESULT receiveMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return guarded("dock host", LRESULT{0},
                   [&]
                   {
                       handleMessage(handle, message, wParam, lParam);
                       return LRESULT{0};
                   });
}

void* handleOf(StandInView& view)
{
    return view.isOnDesktop() ? view.getWindowHandle() : &view;
}
} // namespace

void* createDockHostView(int width, int height, DockHostResize resize, DockHostClose close)
{
    auto view = std::make_unique<StandInView>(width, height);
    view->setVisible(true);
    if (hasDisplay())
    {
        view->addToDesktop(0);
        logTrace("dock host: window now set");
    }
    auto callbacks = std::make_unique<Callbacks>(Callbacks{std::move(resize), std::move(close)});
    view->resizeCallback = &callbacks->resize;
    view->closeCallback = &callbacks->close;
    void* handle = handleOf(*view);
    registry()[handle] = Entry{std::move(callbacks), std::move(view)};
    swell::setWindowProcedure(static_cast<HWND>(handle), &receiveMessage);
    return handle;
}

void getDockHostViewSize(void* handle, int& width, int& height)
{
    if (const StandInView* view = find(handle))
    {
        width = static_cast<int>(view->frameWidth);
        height = static_cast<int>(view->frameHeight);
    }
}

std::string describeDockHostView(void* handle)
{
    const StandInView* view = find(handle);
    if (view == nullptr)
        return "hostView=null";
    return "nsview frame=" + std::to_string(static_cast<int>(view->frameWidth)) + "x" +
           std::to_string(static_cast<int>(view->frameHeight)) +
           " hidden=" + (view->isVisible() ? "false" : "true") +
           " window=" + (view->isOnDesktop() ? "attached" : "none");
}

void destroyDockHostView(void* handle)
{
    const auto it = registry().find(handle);
    if (it == registry().end())
        return;
    it->second.view->resizeCallback = nullptr;
    it->second.view->closeCallback = nullptr;
    swell::setWindowProcedure(static_cast<HWND>(handle), nullptr);
    // The view goes after its registry entry is out, so nothing it does on the way reaches the entry.
    Entry entry = std::move(it->second);
    registry().erase(it);
    entry.view.reset();
}

void attachToDockHostView(void* handle, juce::Component& component)
{
    if (StandInView* view = find(handle))
        view->addChildComponent(component);
}

void detachFromDockHostView(void* handle, juce::Component& component)
{
    if (StandInView* view = find(handle))
        view->removeChildComponent(&component);
}

void setDockHostViewFrame(void* handle, double width, double height)
{
    if (StandInView* view = find(handle))
        view->setFrameSize(width, height);
}

void setDockHostViewHidden(void* handle, bool hidden)
{
    StandInView* view = find(handle);
    if (view == nullptr)
        return;
    view->setVisible(!hidden);
    logTrace(std::string(hidden ? "dock host: view hidden (own=" : "dock host: view unhidden (own=") +
             (hidden ? "yes" : "no") + ")");
}

int dockHostViewCount()
{
    return static_cast<int>(registry().size());
}

bool hostWindowGeometry(void* windowOrView, HostWindowGeometry& out)
{
    if (windowOrView == nullptr)
        return false;
    WindowFrames frames;
    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (primary != nullptr)
        frames.primaryScreenHeight = primary->totalArea.getHeight();
    const auto fromTop = [&frames](juce::Rectangle<int> frame, int contentHeight)
    {
        const double screenHeight = frames.primaryScreenHeight.value_or(0.0);
        frames.frameX = frame.getX();
        frames.frameY = screenHeight - frame.getBottom();
        frames.frameWidth = frame.getWidth();
        frames.frameHeight = frame.getHeight();
        frames.contentX = frames.frameX;
        frames.contentY = frames.frameY;
        frames.contentWidth = frame.getWidth();
        frames.contentHeight = contentHeight;
    };
    if (StandInView* view = find(windowOrView))
    {
        // The view's window is its own window on the display, without a title bar.
        if (!view->isOnDesktop())
            return false;
        frames.visible = view->isShowing();
        fromTop(view->getScreenBounds(), view->getHeight());
        return hostWindowGeometry(frames, out);
    }
    // Any other handle is a window SWELL knows, REAPER's main window among them.
    const auto frame = swell::windowRect(static_cast<HWND>(windowOrView));
    const auto client = swell::clientRect(static_cast<HWND>(windowOrView));
    if (!frame || !client)
        return false;
    frames.visible = swell::isWindowVisible(static_cast<HWND>(windowOrView));
    fromTop({frame->left, frame->top, frame->right - frame->left, frame->bottom - frame->top},
            client->bottom - client->top);
    return hostWindowGeometry(frames, out);
}

FocusResult focusNativeView(void* handle)
{
    StandInView* view = find(handle);
    if (view == nullptr)
        return FocusResult::noNativeView;
    if (!view->isOnDesktop())
        return FocusResult::viewHasNoWindow;
    if (view->hasKeyboardFocus(true))
        return FocusResult::alreadyFirstResponder;
    view->setWantsKeyboardFocus(true);
    view->grabKeyboardFocus();
    return view->hasKeyboardFocus(true) ? FocusResult::becameFirstResponder : FocusResult::viewRefused;
}

bool hostApplicationIsInFront(void* mainWindow)
{
    return mainWindow != nullptr && swell::isWindowVisible(static_cast<HWND>(mainWindow));
}
} // namespace tvrn::host
