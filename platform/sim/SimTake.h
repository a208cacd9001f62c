#pragma once

#include "sim/InfoTables.h"
#include "sim/SimSource.h"
#include "sim/World.h"

namespace tvrn::sim
{
class SimItem;

struct TakeData
{
    GUID guid{};
    ValueTable values{{"D_STARTOFFS", 0.0}, {"D_VOL", 1.0},    {"D_PAN", 0.0},      {"D_PLAYRATE", 1.0},
                      {"D_PITCH", 0.0},     {"B_PPITCH", 1.0}, {"I_CHANMODE", 0.0}, {"I_CUSTOMCOLOR", 0.0}};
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
