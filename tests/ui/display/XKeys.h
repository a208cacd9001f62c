#pragma once
// Keys typed at a window as the X server delivers them: the toolkit's key state follows them, which
// calling a component's keyPressed never changes (its button shortcuts read that state). Xlib stays
// in its own source: its macros clash with the toolkit's names.

namespace tvrn::testing
{
enum class XKey
{
    escape,
    enter,
};

// A press and a release of the key, sent to the native window of a component on the desktop.
void typeXKey(void* nativeWindow, XKey key);
} // namespace tvrn::testing
