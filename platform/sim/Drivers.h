#pragma once

#include "reaper/ReaperPlugin.h"

#include <string>
#include <vector>

namespace tvrn::sim
{
class SimReaper;

// What REAPER does with the registered hooks, for tests to drive.
class Drivers
{
public:
    explicit Drivers(SimReaper& owner) : sim(owner) {}

    // The user runs an action: "hookcommand2" hooks (with the main section), then "hookcommand"
    // hooks, then REAPER's own command. True when an extension hook handled it.
    bool runAction(int command, int flag = 0);
    // The same from an action section (HostState::section ids): "hookcommand2" hooks with that
    // section; for a main section (0, 100, 1-16) then "hookcommand" hooks and REAPER's own command;
    // in another section (MIDI editor, Media Explorer) REAPER runs that section's own action
    // (noted in HostState::sectionCommands). An id REAPER has no section of runs nothing.
    bool runActionIn(int sectionId, int command, int flag = 0);
    // Main_OnCommand from code: "hookcommand" hooks, then REAPER's own command.
    bool runCommand(int command, int flag);
    // The first toggle-state callback that knows the command, else -1.
    int toggleState(int command);
    // A key through the keyboard queue, front first; the first non-zero answer stops it. REAPER
    // asks the hooks whichever of its windows has the focus; the message names that window.
    int sendKey(const MSG& message);
    // With the focus on the arrange view, REAPER's usual one.
    int sendKey(UINT message, WPARAM key, LPARAM flags = 0);
    // With the focus on the window named: the arrange view, a docked window of an extension, a text
    // field of REAPER's, the MIDI editor (HostState's windows).
    int sendKeyTo(HWND focused, UINT message, WPARAM key, LPARAM flags = 0);
    // REAPER building a menu: every "hookcustommenu" hook.
    void buildMenu(const char* menuName, HMENU menu, int flag);
    // REAPER's main-thread timer, about 30 times a second: every "timer" hook once.
    void runTimers();
    // REAPER's docker sends a window message (SWELL's SendMessage): the window's procedure answers,
    // 0 when it has none.
    LRESULT sendMessage(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A screenset asks every window registered under the identifier; the answers in registration
    // order. Action 0 asks for the window, 1 whether it is docked, 0x100 loads its state (null state
    // and size 0: the screenset does not hold the window).
    std::vector<LRESULT> screenset(const std::string& ident, int action, void* actionParm = nullptr,
                                   int actionParmSize = 0);
    // REAPER quitting: the exit hooks, then every loaded module's entry with null.
    void quit();

private:
    SimReaper& sim;
};
} // namespace tvrn::sim
