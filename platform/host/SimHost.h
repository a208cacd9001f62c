#pragma once

#include "host/HostOptions.h"
#include "host/RunLoop.h"
#include "host/WindowCapture.h"

#include "sim/SimReaper.h"

#include <chrono>
#include <iosfwd>
#include <string>

namespace tvrn::sim
{
class HostSync;

// What REAPER does with an extension module, on a machine without REAPER: the simulated REAPER, the
// module loaded into it and the main loop, all on this thread, which runs JUCE's message loop. The
// extension's console lines go to one stream as they come, the host's own report to another.
class SimHost
{
public:
    SimHost(std::ostream& console, std::ostream& report, WindowCapture& capture);
    // A module still loaded is shut down and unloaded, as the simulator does when it goes.
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    SimReaper& simulator() { return sim; }
    RunLoop& loop() { return mainLoop; }

    // Before start(): the project the extension starts with.
    bool loadProject(const std::string& file);
    // dlopen, then ReaperPluginEntry with the plug-in record; true when it answered 1. An answer of 0
    // unloads the module at once, as REAPER does, and reports what it left (reportDeclinedStart).
    bool start(const std::string& modulePath);
    // After a start-up that answered 0: one line saying whether the unloaded module left anything
    // registered or a thread running that it did not have before; true when it left nothing.
    bool reportDeclinedStart(int threadsBefore);
    // By command name ("TVRN_ADD_CUE" or "_TVRN_ADD_CUE"), or a number for REAPER's own command, as
    // the action list runs it; then a turn of the loop. False when no such action is registered.
    bool runAction(const std::string& name);
    // Every action the extension registered, in registration order.
    bool runAllActions();
    // A PNG of each open docked window, each brought to the front first; false when one of them
    // could not be written.
    bool writeScreenshots(const std::string& folder);
    // REAPER saving every tab: the "projectconfig" handlers write with isUndo false.
    void saveTabs();
    // REAPER quitting: exit hooks, then every module's entry with null, then dlclose.
    void quit();
    bool writeProjectFile(const std::string& file);
    // The options' sync operations, in order, through the extension's own sync code, against the fake
    // peers when asked for; one report line each ("sync pull: pulled: ..."). False when one failed or
    // a fake reply could not be read.
    bool runSyncs(const HostOptions& options);
    // Automatic sync for this long, the first cue item edited once it is on when asked; a host line
    // per state and per push the fake app received. False when it did not stay on.
    bool runAutoSync(HostSync& sync, std::chrono::milliseconds duration, bool edit);
    void editFirstCue();

    // The whole job the options ask for, in the order above; answers the process's exit code.
    int run(const HostOptions& options);

    // How long the loop runs after a window is brought to the front, for it to repaint.
    static constexpr std::chrono::milliseconds repaintTime{200};

private:
    std::ostream& report(); // "tvrn-host: " already written

    std::ostream& consoleStream;
    std::ostream& reportStream;
    WindowCapture& camera;
    SimReaper sim;
    RunLoop mainLoop{sim.drivers()};
    std::string linkBatchText;
};
} // namespace tvrn::sim
