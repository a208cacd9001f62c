/*
 * Builds each menu from a list of ids and texts and runs the command stored under a chosen id. The
 * id is the only link between the two sides: items() lists it, menu() hands it to the JUCE popup,
 * and select() looks it up in the map given at construction. Ticks are found by the same id in a
 * second map.
 */
#include "ui/MainMenu.h"

#include "shared/Strings.h"
#include "ui/PluginLookAndFeel.h"

#ifndef TVRN_ONLINE_MANUAL_URL
#define TVRN_ONLINE_MANUAL_URL "https://tavrin.app/manual"
#endif

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;

MainMenu::Item entry(int id, StrId text)
{
    return {id, tr(text), false};
}

// Default-built, so its id is 0, which menu() turns into a separator line. No real item may use 0,
// which JUCE also returns when a popup is dismissed.
const MainMenu::Item separator{};
} // namespace

MainMenu::MainMenu(Commands menuCommands, Ticks menuTicks)
    : commands(std::move(menuCommands)), ticks(std::move(menuTicks))
{
}

juce::StringArray MainMenu::names()
{
    return {tr(StrId::menuFile), tr(StrId::menuCues), tr(StrId::menuMarkers), tr(StrId::menuView),
            tr(StrId::menuHelp)};
}

// An id without an entry, or with an empty function, is simply unticked; the checks come before
// the call because calling an empty std::function throws.
bool MainMenu::tickedNow(int id) const
{
    const auto found = ticks.find(id);
    return found != ticks.end() && found->second && found->second();
}

std::vector<MainMenu::Item> MainMenu::items(int menuIndex) const
{
    // The case numbers are positions in names(), so both must be reordered together: index 2 is
    // Markers in each.
    switch (menuIndex)
    {
    case 0:
        return {entry(timecodeWindow, StrId::menuFileTimecode),
                separator,
                entry(renumberCueLists, StrId::menuFileRenumberCueLists),
                separator,
                entry(importData, StrId::menuFileImport),
                entry(exportData, StrId::menuFileExport),
                separator,
                entry(preferences, StrId::menuFilePreferences)};
    case 1:
        return {{addCue, tr(StrId::addCueTitle) + "...", false},
                separator,
                entry(renumberCues, StrId::menuCuesRenumberCues),
                entry(quantizeCues, StrId::menuCuesQuantize)};
    case 2:
        return {entry(moveMarkers, StrId::menuMarkersMove), entry(markersToCues, StrId::menuMarkersToCues),
                entry(cuesToMarkers, StrId::menuMarkersFromCues)};
    case 3:
        return {{gma3Sync, tr(StrId::menuViewGma3Sync), tickedNow(gma3Sync)},
                {liveCapture, tr(StrId::menuViewLiveCapture), tickedNow(liveCapture)},
                {artNetTimecode, "Art-Net Timecode", tickedNow(artNetTimecode)},
                {trackVisibility, tr(StrId::trackVisibilityTitle), tickedNow(trackVisibility)}};
    case 4:
        return {entry(onlineManual, StrId::menuHelpManual), entry(about, StrId::menuHelpAbout)};
    default:
        return {};
    }
}

juce::PopupMenu MainMenu::menu(int menuIndex) const
{
    juce::PopupMenu popup;
    popup.setLookAndFeel(&sharedLookAndFeel());
    for (const auto& item : items(menuIndex))
    {
        if (item.id == 0)
            popup.addSeparator();
        else
            popup.addItem(item.id, item.text, true, item.ticked);
    }
    return popup;
}

// An empty function counts as no command. True says only that the command was run, not that it
// succeeded.
bool MainMenu::select(int itemId) const
{
    const auto found = commands.find(itemId);
    if (found == commands.end() || !found->second)
        return false;
    found->second();
    return true;
}

juce::URL MainMenu::manualAddress()
{
    return juce::URL(TVRN_ONLINE_MANUAL_URL);
}
} // namespace tvrn::ui
