#pragma once

#include "sim/InfoTables.h"
#include "sim/SimSource.h"
#include "sim/World.h"

namespace tvrn::sim
{
class SimItem;

// The numeric parameters every take is built with.
const ValueLayout& takeValues();

struct TakeData
{
    GUID guid{};
    ValueTable values{takeValues()};
    StringTable strings{"P_NAME"};
    SimSource* source = nullptr;

    bool operator==(const TakeData&) const = default;
};

class SimTake : public LiveObject
{
public:
    SimTake(World& world, SimItem& owner, TakeData data);

    MediaItem_Take* handle() { return reinterpret_cast<MediaItem_Take*>(this); }
    SimItem& item() { return owner; }
    const TakeData& data() const { return state; }

    // "GUID" reads and writes the braced text.
    std::optional<std::string> string(std::string_view key) const;
    bool setString(std::string_view key, std::string_view value);
    // "IP_TAKENUMBER" reads the take's index in its item.
    std::optional<double> value(std::string_view key) const;
    bool setValue(std::string_view key, double value);

    SimSource* source() const { return state.source; }
    void setSource(SimSource* source);

private:
    SimItem& owner;
    TakeData state;
};
} // namespace tvrn::sim
