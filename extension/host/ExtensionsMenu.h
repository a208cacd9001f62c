#pragma once
// REAPER's menu hook ("hookcustommenu"): flag 0 while REAPER builds a menu, 1 just before it shows
// one. Guarded; REAPER calls it on its main thread.

#include "reaper/ReaperPlugin.h"

namespace tvrn::host
{
void menuHook(const char* menuName, HMENU menu, int flag);
} // namespace tvrn::host
