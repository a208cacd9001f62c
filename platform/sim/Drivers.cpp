/*
 * Plays REAPER's side towards an extension: it fetches the hooks registered under a name, casts
 * each to that hook's function type and calls it. Commands, toggle states and keys stop at the
 * first hook that answers, while menus, timers and exit hooks reach all of them. `runAction` goes
 * through `runActionIn`, which hands main-section commands on to `runCommand`, so an action meets
 * "hookcommand2" hooks before "hookcommand" hooks.
 */
#include "sim/Drivers.h"

#include "sim/SimReaper.h"

namespace tvrn::sim
{
bool Drivers::runAction(int command, int flag)
{
    return runActionIn(0, command, flag);
}

bool Drivers::runActionIn(int sectionId, int command, int flag)
{
    KbdSectionInfo* section = sim.host().section(sectionId);
    if (section == nullptr)
        return false;
    // These hooks receive the section and zeros for the controller values; `flag` reaches only the
    // "hookcommand" hooks.
    for (auto* hook : sim.registrations().active("hookcommand2"))
        if (reinterpret_cast<HookCommand2Func>(hook)(section, command, 0, 0, 0, sim.host().mainWindow()))
            return true;
    if (HostState::isMainSection(sectionId))
        return runCommand(command, flag);
    sim.host().sectionCommands.emplace_back(sectionId, command);
    // False means that no hook took the command, not that the command was unknown.
    return false;
}

bool Drivers::runCommand(int command, int flag)
{
    for (auto* hook : sim.registrations().active("hookcommand"))
        if (reinterpret_cast<HookCommandFunc>(hook)(command, flag))
            return true;
    // The native command runs only when each hook declined, and the result is still false.
    sim.nativeCommands().run(command, sim.activeProject());
    return false;
}

int Drivers::toggleState(int command)
{
    // Only -1 passes the question on; 0, a known action that is off, is an answer and ends the
    // search.
    for (auto* hook : sim.registrations().active("toggleaction"))
        if (const int state = reinterpret_cast<ToggleActionFunc>(hook)(command); state != -1)
            return state;
    return -1;
}

int Drivers::sendKey(const MSG& message)
{
    // Hooks get a writable message. They share this one copy, so a hook sees changes made by those
    // before it, while the caller's message stays as it was.
    MSG copy = message;
    const auto queue = sim.registrations().keyQueue();
    for (auto* hook : queue)
        if (hook != nullptr && hook->translateAccel != nullptr)
            if (const int answer = hook->translateAccel(&copy, hook); answer != 0)
                return answer;
    return 0;
}

int Drivers::sendKey(UINT message, WPARAM key, LPARAM flags)
{
    return sendKeyTo(sim.host().arrangeView(), message, key, flags);
}

int Drivers::sendKeyTo(HWND focused, UINT message, WPARAM key, LPARAM flags)
{
    return sendKey(MSG{focused, message, key, flags, 0, {0, 0}});
}

void Drivers::buildMenu(const char* menuName, HMENU menu, int flag)
{
    for (auto* hook : sim.registrations().active("hookcustommenu"))
        reinterpret_cast<HookCustomMenuFunc>(hook)(menuName, menu, flag);
}

void Drivers::runTimers()
{
    for (auto* hook : sim.registrations().active("timer"))
        reinterpret_cast<TimerFunc>(hook)();
}

LRESULT Drivers::sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return sim.host().windows.send(window, message, wParam, lParam);
}

std::vector<LRESULT> Drivers::screenset(const std::string& ident, int action, void* actionParm,
                                        int actionParmSize)
{
    // A callback may unregister windows while it runs.
    const auto registered = sim.host().screensets;
    std::vector<LRESULT> answers;
    for (const auto& entry : registered)
        if (entry.id == ident)
            answers.push_back(
                entry.callback(action, entry.id.c_str(), entry.param, actionParm, actionParmSize));
    return answers;
}

// Exit hooks go first, while the modules that registered them are still loaded.
void Drivers::quit()
{
    for (auto* hook : sim.registrations().active("atexit"))
        reinterpret_cast<AtExitFunc>(hook)();
    sim.modules().unloadAll();
}
} // namespace tvrn::sim
