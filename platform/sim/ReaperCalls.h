#pragma once

#include "reaper/ReaperFunctions.h"

#include <string_view>

namespace tvrn::sim
{
class SimReaper;
class SimProject;
class SimTrack;
class SimItem;
class SimTake;
struct SimSource;

// The REAPER API as the simulator answers it: one member per function of
// TVRN_REAPER_FUNCTIONS with REAPER's exact signature, so the GetFunc table cannot drift from
// our declarations. Each member only turns handles into simulator objects and asks them; the
// behaviour lives in the objects. Definitions are split by area (ReaperCalls*.cpp).
class ReaperCalls
{
public:
    explicit ReaperCalls(SimReaper& owner) : sim(owner) {}

#define TVRN_SIM_DECLARE(ret, name, params) ret name params;
    TVRN_REAPER_FUNCTIONS(TVRN_SIM_DECLARE)
#undef TVRN_SIM_DECLARE

private:
    SimProject* project(ReaProject* handle) const;
    SimTrack* track(MediaTrack* handle) const;
    SimItem* item(MediaItem* handle) const;
    SimTake* take(MediaItem_Take* handle) const;
    SimSource* source(PCM_source* handle) const;
    // The set half of a GetSet function may be refused per key, and its read half apart from it.
    bool refused(std::string_view function, std::string_view key) const;
    bool readRefused(std::string_view function, std::string_view key) const;

    SimReaper& sim;
};
} // namespace tvrn::sim
