#pragma once
// The console connect dialog's pieces the sync window shares: how a console is captioned.

#include "sync/ConsoleDiscovery.h"

#include <juce_core/juce_core.h>

namespace tvrn::ui::dialogs
{
// One line: the show (its name, else its short GUID, else "no show"), the user when there is one,
// and where it answered ("this computer" for 127.0.0.1).
juce::String describeConsole(const sync::DiscoveredConsole& console);
} // namespace tvrn::ui::dialogs
