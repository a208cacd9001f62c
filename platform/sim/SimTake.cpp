#include "sim/SimTake.h"

#include "sim/SimItem.h"

namespace tvrn::sim
{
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
    const bool done = setGuidOrString(state.guid, state.strings, key, value);
    if (done)
        touch();
    return done;
}

std::optional<double> SimTake::value(std::string_view key) const
{
    if (key == "IP_TAKENUMBER")
        return owner.indexOf(this);
    return state.values.get(key);
}

bool SimTake::setValue(std::string_view key, double value)
{
    const bool done = state.values.set(key, value);
    if (done)
        touch();
    return done;
}

void SimTake::setSource(SimSource* source)
{
    state.source = source;
    touch();
}

void SimTake::touch()
{
    owner.touch();
}
} // namespace tvrn::sim
