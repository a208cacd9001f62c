/*
 * Implements a take as a GUID, strings and numeric values held in tables, plus a pointer to a
 * source it does not own.
 */
#include "sim/SimTake.h"

#include "sim/SimItem.h"

namespace tvrn::sim
{
const ValueLayout& takeValues()
{
    static const ValueLayout layout{{"D_STARTOFFS", 0.0}, {"D_VOL", 1.0},        {"D_PAN", 0.0},
                                    {"D_PLAYRATE", 1.0},  {"D_PITCH", 0.0},      {"B_PPITCH", 1.0},
                                    {"I_CHANMODE", 0.0},  {"I_CUSTOMCOLOR", 0.0}};
    return layout;
}

SimTake::SimTake(World& world, SimItem& item, TakeData data)
    : LiveObject(world.liveness, Kind::take), owner(item), state(std::move(data))
{
}

std::optional<std::string> SimTake::string(std::string_view key) const
{
    return guidOrString(state.guid, state.strings, key);
}

bool SimTake::setString(std::string_view key, std::string_view value)
{
    return setGuidOrString(state.guid, state.strings, key, value);
}

std::optional<double> SimTake::value(std::string_view key) const
{
    // Asked of the item on each read, so the number follows changes in the take order.
    if (key == "IP_TAKENUMBER")
        return owner.indexOf(this);
    return state.values.get(key);
}

bool SimTake::setValue(std::string_view key, double value)
{
    return state.values.set(key, value);
}

void SimTake::setSource(SimSource* source)
{
    state.source = source;
    // The mark stays on a source after the take moves to another; nothing here clears it.
    if (source != nullptr)
        source->used = true;
}

} // namespace tvrn::sim
