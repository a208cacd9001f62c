#pragma once
// REAPER's menu hook ("hookcustommenu"): flag 0 while REAPER builds a menu, 1 just before it shows
// one. It adds the "Tavrin" submenu to the Extensions menu and keeps its check marks, and turns a
// context menu over the extension's items and lanes into one that offers "Insert Cue..." instead of
// REAPER's commands, which would break the stored model. Guarded; REAPER calls it on its main thread.

#include "reaper/ReaperPlugin.h"

namespace tvrn::host
{
void menuHook(const char* menuName, HMENU menu, int flag);
// Shutdown: the decorations of menus REAPER never showed again are dropped, not restored.
void forgetMenuDecorations();
} // namespace tvrn::host
