#pragma once

#include "sim/EffectCatalogue.h"
#include "sim/SimItem.h"

#include <memory>
#include <vector>

namespace tvrn::sim
{
class SimProject;

struct Effect
{
    std::string name;
    // The type it was added as ("JS", "VST3", ...); empty: the type its name is installed as.
    std::string type;
    std::vector<double> params = std::vector<double>(16, 0.0);
    // Chunk lines after the effect's own block (FLOATPOS, FXID, WAK, ...), kept as written.
    std::vector<std::string> trailer;

    bool operator==(const Effect&) const = default;
};

// The numeric parameters every track is built with.
const ValueLayout& trackValues();

struct TrackData
{
    GUID guid{};
    ValueTable values{trackValues()};
    StringTable strings{"P_NAME", "P_ICON", "P_TCP_LAYOUT", "P_MCP_LAYOUT"};
    std::vector<Effect> effects;

    bool operator==(const TrackData&) const = default;
};

struct TrackSnapshot
{
    TrackData data;
    std::vector<ItemSnapshot> items;

    bool operator==(const TrackSnapshot&) const = default;
};

class SimTrack : public LiveObject
{
public:
    SimTrack(World& world, SimProject& owner, TrackData data, bool isMaster = false);
    ~SimTrack() override;

    MediaTrack* handle() { return reinterpret_cast<MediaTrack*>(this); }
    SimProject& project() const { return owner; }
    bool isMaster() const { return master; }
    const TrackData& data() const { return state; }
    GUID* guidSlot() { return &state.guid; }
    std::string guid() const { return guidText(state.guid); }
    std::string name() const { return *state.strings.get("P_NAME"); }

    // "GUID" reads the braced text.
    std::optional<std::string> string(std::string_view key) const;
    bool setString(std::string_view key, std::string_view value);
    // "IP_TRACKNUMBER" is 1-based, -1 for the master track; it cannot be set.
    std::optional<double> value(std::string_view key) const;
    bool setValue(std::string_view key, double value);
    bool isSelected() const { return *state.values.get("I_SELECTED") != 0.0; }
    void setSelected(bool selected) { setValue("I_SELECTED", selected ? 1.0 : 0.0); }

    // Items enumerate in position order, as REAPER keeps them: an item built at a position takes
    // its place at once (after the items already there), while one added through the API or moved
    // takes its place only when the project is updated (sortItems).
    int itemCount() const { return static_cast<int>(items.size()); }
    SimItem* item(int index) const;
    SimItem* addItem(double position = 0.0, double length = 0.0);
    // AddMediaItemToTrack: a new item at 0 s of no length, last until the project is updated.
    SimItem* appendItem();
    void sortItems();
    // UpdateItemInProject: the one item takes its place (after items at the same position).
    void placeItem(const SimItem* item);
    // Deleted items keep their memory (their handles stop working).
    bool removeItem(const SimItem* item);
    std::unique_ptr<SimItem> releaseItem(const SimItem* item);
    void adoptItem(std::unique_ptr<SimItem> item);
    int indexOf(const SimItem* item) const;

    int effectCount() const { return static_cast<int>(state.effects.size()); }
    Effect* effect(int index);
    int addEffect(std::string name, int position = -1, std::string type = {});
    bool removeEffect(int index);
    int findEffect(std::string_view name) const;
    // The first effect the asked name matches, by its name and its type.
    int findEffect(const AskedEffect& asked) const;
    // "JS", "VST3", ...: its own type, else the type its name is installed as.
    std::string effectType(int index) const;

    // "<TRACK" ... ">" with one block per effect; setting it reads back the name, the
    // selection and the effects.
    std::string stateChunk() const;
    bool applyStateChunk(std::string_view chunk);

    TrackSnapshot snapshot() const;
    // The track's settings as kept; its effects stay as they are.
    void restoreSettings(const TrackData& data);
    void restoreEffects(const std::vector<Effect>& effects);
    // Items are taken from the pool by GUID where they still exist, else made anew.
    void restoreItems(const std::vector<ItemSnapshot>& snapshot, std::vector<std::unique_ptr<SimItem>>& pool);
    std::vector<std::unique_ptr<SimItem>> releaseAllItems();
    void retire() override;

private:
    World& world;
    SimProject& owner;
    TrackData state;
    bool master;
    std::vector<std::unique_ptr<SimItem>> items;
};
} // namespace tvrn::sim
