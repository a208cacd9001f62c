#pragma once
// A show built into a fresh simulated REAPER, with the extension's reader and writer over it and the
// simulator's call log off, as REAPER keeps none.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"

namespace tvrn
{
struct BuiltShow
{
    explicit BuiltShow(const testing::ShowShape& shape)
    {
        testing::ProjectBuilder(sim).show(shape);
        sim.calls().setRecording(false);
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    ProjectReader reader{api};
    ProjectWriter writer{api};
};
} // namespace tvrn
