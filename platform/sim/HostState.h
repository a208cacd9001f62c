#pragma once

#include "reaper/ReaperPlugin.h"
#include "sim/SimMenus.h"
#include "sim/SimWindows.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tvrn::sim
{
struct MessageBoxCall
{
    std::string text;
    std::string title;
    int type = 0;
};

// REAPER's application-wide answers: preferences, the console, message boxes, folders.
class HostState
{
public:
    HostState();
    ~HostState();
    HostState(const HostState&) = delete;
    HostState& operator=(const HostState&) = delete;

    // Integer preferences behind get_config_var; "itemicons" exists from the start.
    int& configInt(const std::string& name);
    void setConfigSize(const std::string& name, int size);
    int* configVar(const std::string& name, int* size);
    std::vector<std::string> configNames() const;
    // The size projectconfig_var_getoffs reports for "projtimeoffs" (8, a double).
    int timeOffsetSize = 8;

    int cursorContext = 0;

    // Answers given to ShowMessageBox in order; once used up, defaultAnswer.
    void answerMessageBoxes(std::vector<int> answers);
    int showMessageBox(MessageBoxCall call);
    const std::vector<MessageBoxCall>& messageBoxes() const { return boxes; }
    int defaultAnswer = 1;

    // ShowConsoleMsg; the listener sees each text as it is printed (REAPER's console window).
    void printConsole(const std::string& text);
    const std::string& consoleText() const { return console; }
    void setConsoleListener(std::function<void(const std::string&)> listener)
    {
        onConsole = std::move(listener);
    }

    // GetResourcePath: a temporary folder of the simulator's own unless a test chooses one.
    const std::string& resourcePath() const { return resources; }
    void setResourcePath(std::string path) { resources = std::move(path); }

    HWND mainWindow() { return reinterpret_cast<HWND>(&windowToken); }
    // REAPER's windows that can hold the keyboard focus, each a window SWELL knows. The arrange view
    // (the track view) is the main window's child of dialog id 1000, as in REAPER; a text field of
    // REAPER's (the transport's, say) is another child; the MIDI editor is a window of its own.
    HWND arrangeView() { return reinterpret_cast<HWND>(&arrangeToken); }
    HWND reaperTextField() { return reinterpret_cast<HWND>(&textFieldToken); }
    HWND midiEditor() { return reinterpret_cast<HWND>(&midiEditorToken); }
    static constexpr int arrangeViewId = 1000;

    // The section actions of the main window come with.
    KbdSectionInfo* mainSection() { return &main; }
    // REAPER's action sections by id: the main section 0, its alternates 100 and 1-16, the MIDI
    // editor's 32060-32062 and the Media Explorer's 32063. Null for an id REAPER has no section of.
    KbdSectionInfo* section(int id);
    static bool isMainSection(int id) { return id == 0 || id == 100 || (id >= 1 && id <= 16); }
    // Actions of other sections that no extension hook took, run by REAPER: (section id, command).
    std::vector<std::pair<int, int>> sectionCommands;
    // How many "hookcustommenu" hooks were registered when AddExtensionsMainMenu was called (-1 before
    // it was): a hook registered later misses the menu's first building.
    int menuHooksAtExtensionsMenu = -1;

    // What the user's default track brings along when a track is inserted with its defaults.
    std::vector<std::string> defaultTrackEffects;

    // What SWELL knows of windows; REAPER's main window is placed and visible from the start.
    SimWindows windows;
    // SWELL's menus: REAPER's own and those the extension creates.
    SimMenus menus;

    struct Screenset
    {
        std::string id;
        screensetNewCallbackFunc callback;
        void* param;
    };
    std::vector<Screenset> screensets;
    // The "Main extensions" menu exists only once AddExtensionsMainMenu was called.
    bool extensionsMenu = false;

    // A window handed to DockWindowAddEx and not yet removed.
    struct DockedView
    {
        HWND window;
        std::string name;
        std::string ident;
    };
    // In the order they were first docked.
    std::vector<DockedView> docked;
    // Dock_UpdateDockID: the docker each dock identifier goes to. REAPER keeps this in its own
    // configuration, so it outlives the windows.
    std::map<std::string, int> dockers;
    // The docker a docked window with this identifier is in: the one asked for, else docker 0.
    int dockerOf(const std::string& ident) const;

private:
    struct ConfigVar
    {
        int value = 0;
        int size = 4;
    };
    std::map<std::string, ConfigVar> config;
    std::deque<int> answers;
    std::vector<MessageBoxCall> boxes;
    std::string console;
    std::function<void(const std::string&)> onConsole;
    std::filesystem::path ownFolder;
    std::string resources;
    char windowToken = 0;
    char arrangeToken = 0;
    char textFieldToken = 0;
    char midiEditorToken = 0;
    KbdSectionInfo main{0, "Main"};
    std::map<int, KbdSectionInfo> otherSections;
    std::map<int, std::string> sectionNames;
};
} // namespace tvrn::sim
