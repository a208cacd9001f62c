#pragma once
// The simulated REAPER for tests: a real plug-in record whose GetFunc serves every function of
// TVRN_REAPER_FUNCTIONS, forwarding to the one live SimReaper. See README.md.

#include "reaper/ReaperPlugin.h"
#include "sim/ArrangeEdits.h"
#include "sim/CallLog.h"
#include "sim/Drivers.h"
#include "sim/FaultPlan.h"
#include "sim/FunctionTable.h"
#include "sim/GlobalExtState.h"
#include "sim/HostState.h"
#include "sim/ModuleLoader.h"
#include "sim/NativeCommands.h"
#include "sim/ProjectTabs.h"
#include "sim/ReaperCalls.h"
#include "sim/Registrations.h"
#include "sim/SimSource.h"
#include "sim/SwellCalls.h"
#include "sim/UndoEngine.h"
#include "sim/World.h"

#include <string>
#include <string_view>

namespace tvrn::sim
{
class SimReaper
{
public:
    SimReaper();
    ~SimReaper();
    SimReaper(const SimReaper&) = delete;
    SimReaper& operator=(const SimReaper&) = delete;

    // The one live simulator, or null.
    static SimReaper* live();

    // The record handed to ReaperPluginEntry; tests may change its version or clear GetFunc.
    reaper_plugin_info_t& pluginInfo() { return record; }
    FunctionTable& functions() { return table; }
    // GetFunc answers null for a withheld function.
    void withhold(std::string name) { table.withhold(std::move(name)); }
    // A served function by name, e.g. function<reaper::EnumProjects_t>("EnumProjects").
    template <typename F> F function(std::string_view name) { return reinterpret_cast<F>(table.entry(name)); }

    CallLog& calls() { return callLog; }
    FaultPlan& faults() { return faultPlan; }
    void refuse(std::string function, std::string key = {}, RefuseMode mode = RefuseMode::always)
    {
        faultPlan.refuse(std::move(function), std::move(key), mode);
    }

    ProjectTabs& projects() { return tabs; }
    SimProject& activeProject() { return tabs.active(); }
    SimProject& addProject(std::string path = {}) { return tabs.add(std::move(path)); }
    SimTrack* addTrack(SimProject& project, std::string name = {})
    {
        return project.addTrack(std::move(name));
    }
    bool setTrackString(SimTrack* track, std::string_view key, std::string_view value);
    std::string trackString(SimTrack* track, std::string_view key);
    SimItem* addItem(SimTrack* track, double position, double length);

    // Sources: a file source, and a "SECTION" source over a parent.
    SimSource* addFileSource(std::string file, std::string type = {});
    SimSource* addSectionSource(SimSource* parent);

    // What TrackFX_AddByName can add. A JS effect in the Effects folder, found by its name, whose
    // chunk block names its file ("TVRN Header" in "ZOLV/TVRN Header").
    void installEffect(std::string name, std::string file)
    {
        objects.effects.installJs(std::move(name), std::move(file));
    }
    // A plug-in REAPER's scan found: installPlugin("VST3", "TVRN LTC Reader"); also "VST", "CLAP",
    // "AU". False, and nothing installed, for another type or an empty name.
    bool installPlugin(std::string type, std::string name)
    {
        return objects.effects.installPlugin(std::move(type), std::move(name));
    }

    GlobalExtState& globalExtState() { return globalState; }
    HostState& host() { return hostState; }
    SourcePool& sources() { return sourcePool; }
    Registrations& registrations() { return registry; }
    UndoEngine& undo() { return undoEngine; }
    ReaperCalls& api() { return reaperCalls; }
    SwellCalls& swell() { return swellCalls; }
    Drivers& drivers() { return hookDrivers; }
    NativeCommands& nativeCommands() { return native; }
    // The user's own edits in the arrange view, each an undo state.
    ArrangeEdits& arrangeEdits() { return edits; }
    ModuleLoader& modules() { return moduleLoader; }
    World& world() { return objects; }

    // Handles back to simulator objects: null for a deleted or foreign handle (a null project
    // handle is the active project).
    SimProject* project(ReaProject* handle) { return tabs.resolve(handle); }
    SimTrack* track(MediaTrack* handle);
    SimItem* item(MediaItem* handle);
    SimTake* take(MediaItem_Take* handle);
    SimSource* source(PCM_source* handle);

private:
    World objects;
    FaultPlan faultPlan;
    CallLog callLog;
    HostState hostState;
    GlobalExtState globalState;
    SourcePool sourcePool;
    ProjectTabs tabs;
    Registrations registry;
    UndoEngine undoEngine;
    ReaperCalls reaperCalls;
    SwellCalls swellCalls;
    FunctionTable table;
    reaper_plugin_info_t record{};
    Drivers hookDrivers;
    NativeCommands native;
    ArrangeEdits edits;
    // Last: loaded modules shut down while everything else still exists.
    ModuleLoader moduleLoader;
};
} // namespace tvrn::sim
