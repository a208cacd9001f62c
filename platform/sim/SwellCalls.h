#pragma once

#include "reaper/SwellFunctions.h"

namespace tvrn::sim
{
class SimReaper;

// SWELL as the simulator answers it, resolved through SWELLAPI_GetFunc: one member per function of
// TVRN_SWELL_FUNCTIONS with SWELL's signature. Windows are REAPER's main window and whatever handles
// the extension hands over; what the simulator knows of them lives in HostState's windows.
class SwellCalls
{
public:
    explicit SwellCalls(SimReaper& owner) : sim(owner) {}

#define TVRN_SIM_SWELL_DECLARE(ret, name, params) ret name params;
    TVRN_SWELL_FUNCTIONS(TVRN_SIM_SWELL_DECLARE)
#undef TVRN_SIM_SWELL_DECLARE

private:
    SimReaper& sim;
};
} // namespace tvrn::sim
