#pragma once

#include "sim/EffectCatalogue.h"
#include "sim/Guids.h"

#include <array>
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
constexpr std::size_t kindCount = 5;

// Which handles point at live simulator objects, so a deleted or foreign handle is told apart
// without being dereferenced. Every call the extension makes with a handle asks, so the handles are
// kept in one open-addressed table rather than in list nodes spread over memory.
class Liveness
{
public:
    void add(const void* object, Kind kind);
    void remove(const void* object);
    bool is(const void* object, Kind kind) const;
    // The caller has just reached object through a live object that lists it (an item through its
    // track), so it is live as kind: the next call on it need not look it up.
    void reached(const void* object, Kind kind) const { last[index(kind)] = object; }

private:
    struct Slot
    {
        // Null marks an empty slot; no object lives at null.
        const void* object = nullptr;
        Kind kind = Kind::project;
    };

    static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind); }
    std::size_t home(const void* object) const;
    void forget(const void* object);
    // The slot holding object, else the empty one that ends its run.
    std::size_t find(const void* object) const;
    void grow();

    std::vector<Slot> slots;
    std::size_t count = 0;
    // The handle of each kind last found live: calls come in runs on one object (an item's, with
    // calls on its track between them), and the run's first call has looked it up already.
    // Forgotten when the handle is added again or removed.
    mutable std::array<const void*, kindCount> last{};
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
