#pragma once
// The main window's menu bar: File, Cues, Markers, View and Help, their item ids and texts, the
// View menu's ticks asked afresh each time a menu opens, and each chosen item handed to the command
// the main window gave for its id. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace tvrn::ui
{
class MainMenu
{
public:
    enum ItemId
    {
        timecodeWindow = 100,
        renumberCueLists = 101,
        importData = 102,
        exportData = 103,
        preferences = 104,
        renumberCues = 200,
        quantizeCues = 201,
        addCue = 202,
        moveMarkers = 300,
        markersToCues = 301,
        cuesToMarkers = 302,
        trackVisibility = 401,
        artNetTimecode = 450,
        gma3Sync = 451,
        liveCapture = 452,
        onlineManual = 501,
        about = 502,
    };

    // A separator has id 0.
    struct Item
    {
        int id = 0;
        juce::String text;
        bool ticked = false;
    };

    using Commands = std::map<int, std::function<void()>>;
    using Ticks = std::map<int, std::function<bool()>>;

    MainMenu(Commands commands, Ticks ticks);

    static juce::StringArray names();
    // Empty for an unknown index.
    std::vector<Item> items(int menuIndex) const;
    // Every item enabled, on the shared look-and-feel.
    juce::PopupMenu menu(int menuIndex) const;
    // False when no command has that id.
    bool select(int itemId) const;

    // The online manual, opened in the default browser.
    static juce::URL manualAddress();

private:
    bool tickedNow(int id) const;

    Commands commands;
    Ticks ticks;
};
} // namespace tvrn::ui
