#pragma once

#include "sim/SimTake.h"

#include <memory>
#include <vector>

namespace tvrn::sim
{
class SimTrack;

// The numeric parameters every item is built with.
const ValueLayout& itemValues();

struct ItemData
{
    GUID guid{};
    ValueTable values{itemValues()};
    StringTable strings{"P_NOTES"};
    // The value of the chunk's IMGRESOURCEFLAGS line as written; empty when the item has none.
    std::string imageResourceFlags;

    bool operator==(const ItemData&) const = default;
};

struct ItemSnapshot
{
    ItemData data;
    std::vector<TakeData> takes;
    int activeTake = 0;

    bool operator==(const ItemSnapshot&) const = default;
};

class SimItem : public LiveObject
{
public:
    SimItem(World& world, SimTrack& owner, ItemData data);
    ~SimItem() override;

    MediaItem* handle() { return reinterpret_cast<MediaItem*>(this); }
    SimTrack& track() const { return *owner; }
    void moveTo(SimTrack& track) { owner = &track; }
    const ItemData& data() const { return state; }
    std::string guid() const { return guidText(state.guid); }

    // "GUID" reads and writes the braced text.
    std::optional<std::string> string(std::string_view key) const;
    bool setString(std::string_view key, std::string_view value);
    // "I_CURTAKE" is the active take's index, "IP_ITEMNUMBER" the item's index on its track.
    std::optional<double> value(std::string_view key) const;
    bool setValue(std::string_view key, double value);
    double position() const { return *state.values.get("D_POSITION"); }
    double length() const { return *state.values.get("D_LENGTH"); }
    bool isSelected() const { return selected; }

    int takeCount() const { return static_cast<int>(takes.size()); }
    SimTake* take(int index) const;
    SimTake* addTake();
    SimTake* activeTake() const { return take(active); }
    bool setActiveTake(const SimTake* take);
    int indexOf(const SimTake* take) const;

    // The item as REAPER's chunk text ("<ITEM" ... ">"); setting it reads back what it names.
    std::string stateChunk() const;
    bool applyStateChunk(std::string_view chunk);

    ItemSnapshot snapshot() const;
    void restore(const ItemSnapshot& snapshot);
    void retire() override;

private:
    World& world;
    SimTrack* owner;
    ItemData state;
    std::vector<std::unique_ptr<SimTake>> takes;
    int active = 0;
    // B_UISEL as a flag beside the value table, as REAPER keeps it: the selection queries walk every
    // item of the project and must cost what REAPER's take.
    bool selected = false;
    void noteSelection() { selected = *state.values.get("B_UISEL") != 0.0; }
};
} // namespace tvrn::sim
