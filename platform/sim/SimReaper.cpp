/*
 * Ties the simulator's parts together and fills in the plug-in record through which code under
 * test reaches them. The record's callbacks are plain function pointers that carry no object, so a
 * file-wide pointer names the one live instance. The lookups at the end turn opaque handles back
 * into objects.
 */
#include "sim/SimReaper.h"

#include <cassert>

namespace tvrn::sim
{
namespace
{
SimReaper* liveInstance = nullptr;
} // namespace

SimReaper::SimReaper()
    : tabs(objects), registry(faultPlan), undoEngine(registry), reaperCalls(*this), swellCalls(*this),
      hookDrivers(*this), native(*this), edits(*this), moduleLoader(record)
{
    assert(liveInstance == nullptr && "only one SimReaper at a time");
    liveInstance = this;
    record.caller_version = REAPER_PLUGIN_VERSION;
    record.hwnd_main = hostState.mainWindow();
    record.Register = &FunctionTable::registerHook;
    record.GetFunc = &FunctionTable::getFunc;
}

SimReaper::~SimReaper()
{
    // Modules unload while live() still answers, so calls they make on the way out can reach the
    // simulator.
    moduleLoader.unloadAll();
    liveInstance = nullptr;
}

SimReaper* SimReaper::live()
{
    return liveInstance;
}

bool SimReaper::setTrackString(SimTrack* t, std::string_view key, std::string_view value)
{
    return t != nullptr && t->setString(key, value);
}

std::string SimReaper::trackString(SimTrack* t, std::string_view key)
{
    // A null track, a missing key and an empty value all read as "".
    return t == nullptr ? std::string() : t->string(key).value_or("");
}

SimItem* SimReaper::addItem(SimTrack* t, double position, double length)
{
    return t == nullptr ? nullptr : t->addItem(position, length);
}

SimSource* SimReaper::addFileSource(std::string file, std::string type)
{
    if (type.empty())
        type = SourcePool::typeForFile(file);
    return sourcePool.create(std::move(file), std::move(type));
}

SimSource* SimReaper::addSectionSource(SimSource* parent)
{
    return sourcePool.create("", "SECTION", parent);
}

SimTrack* SimReaper::track(MediaTrack* handle)
{
    // The handle is looked up before the cast, and the kind must match too, so an item's handle
    // does not pass for a track.
    return objects.liveness.is(handle, Kind::track) ? reinterpret_cast<SimTrack*>(handle) : nullptr;
}

SimItem* SimReaper::item(MediaItem* handle)
{
    return objects.liveness.is(handle, Kind::item) ? reinterpret_cast<SimItem*>(handle) : nullptr;
}

SimTake* SimReaper::take(MediaItem_Take* handle)
{
    return objects.liveness.is(handle, Kind::take) ? reinterpret_cast<SimTake*>(handle) : nullptr;
}

SimSource* SimReaper::source(PCM_source* handle)
{
    return sourcePool.owns(handle) ? reinterpret_cast<SimSource*>(handle) : nullptr;
}
} // namespace tvrn::sim
