#pragma once

#include "sim/EffectCatalogue.h"
#include "sim/Guids.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace tvrn::sim
{
enum class Kind
{
    project,
    track,
    item,
    take,
    source
};

// Which handles point at live simulator objects, so a deleted or foreign handle is told apart
// without being dereferenced.
class Liveness
{
public:
    void add(const void* object, Kind kind) { live[object] = kind; }
    void remove(const void* object) { live.erase(object); }
    bool is(const void* object, Kind kind) const
    {
        const auto it = live.find(object);
        return it != live.end() && it->second == kind;
    }

private:
    std::unordered_map<const void*, Kind> live;
};

// A simulator object that REAPER hands out as a handle: live from construction until retired.
class LiveObject
{
public:
    LiveObject(Liveness& registry, Kind kind) : liveness(registry) { liveness.add(this, kind); }
    virtual ~LiveObject() { liveness.remove(this); }
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    // Its handle stops working; the memory stays until the simulator goes, so no new object
    // can take over a deleted one's address.
    virtual void retire() { liveness.remove(this); }

private:
    Liveness& liveness;
};

// Deleted objects, kept until the simulator is destroyed.
class Graveyard
{
public:
    void bury(std::unique_ptr<LiveObject> object)
    {
        if (object != nullptr)
        {
            object->retire();
            dead.push_back(std::move(object));
        }
    }

private:
    std::vector<std::unique_ptr<LiveObject>> dead;
};

// What every simulator object is built with.
struct World
{
    Liveness liveness;
    GuidSource guids;
    Graveyard graveyard;
    EffectCatalogue effects;
};
} // namespace tvrn::sim
