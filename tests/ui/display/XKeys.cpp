/*
 * Types a key by sending a synthetic press and release to a window over an X connection opened for
 * that one key. The key is first turned into the keycode of the current keyboard map, and both
 * events are flushed before the connection closes.
 */
#include "XKeys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdint>
#include <stdexcept>

namespace tvrn::testing
{
namespace
{
void send(Display* display, Window window, int type, unsigned int keycode)
{
    XKeyEvent event{};
    event.type = type;
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.subwindow = 0;
    event.time = CurrentTime;
    event.x = event.y = event.x_root = event.y_root = 1;
    event.same_screen = True;
    event.keycode = keycode;
    event.state = 0;
    // The mask has to match the event type, since it selects the clients that receive the event.
    XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&event));
}
} // namespace

void typeXKey(void* nativeWindow, XKey key)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("no X display");
    // An X window is a number, carried here in a pointer.
    const auto window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(nativeWindow));
    const auto keycode = XKeysymToKeycode(display, key == XKey::escape ? XK_Escape : XK_Return);
    send(display, window, KeyPress, keycode);
    send(display, window, KeyRelease, keycode);
    XFlush(display);
    XCloseDisplay(display);
}
} // namespace tvrn::testing
