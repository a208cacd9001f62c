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
// without being dereferenced. Every call the extension makes with a handle asks, so the handles are
// kept in one open-addressed table rather than in list nodes spread over memory.
class Liveness
{
public:
    void add(const void* object, Kind kind);
    void remove(const void* object);
    bool is(const void* object, Kind kind) const;

private:
    struct Slot
    {
        // Null marks an empty slot; no object lives at null.
        const void* object = nullptr;
        Kind kind = Kind::project;
    };

    std::size_t home(const void* object) const;
    // The slot holding object, else the empty one that ends its run.
    std::size_t find(const void* object) const;
    void grow();

    std::vector<Slot> slots;
    std::size_t count = 0;
    // The handle last found live: calls come in runs on one object, and the run's first call has
    // looked it up already. Forgotten when the handle is added again or removed.
    mutable Slot last;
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
