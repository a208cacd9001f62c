#pragma once
// A simulated REAPER with the extension's binding over it, and short ways to build the tracks,
// items and records the writers work on.

#include "host/ReaperApi.h"
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <string>

namespace tvrn::testing
{
// Builds projects in a simulator; usable from a fixture and from a RollbackHarness setup.
class SimBuilder
{
public:
    explicit SimBuilder(sim::SimReaper& reaper) : sim(reaper) {}

    sim::SimProject& project() { return sim.activeProject(); }
    sim::SimTrack* track(const std::string& name, double folderDepth = 0.0);
    // A track whose record is stored centrally and as its object copy.
    sim::SimTrack* recordedTrack(const std::string& name, const std::string& record);
    sim::SimItem* item(sim::SimTrack* track, double position, double length);
    // An item whose cue record is stored centrally and as its object copy.
    sim::SimItem* cue(sim::SimTrack* track, double position, double length, const std::string& record);
    void record(const char* section, const std::string& key, const std::string& text);
    std::string record(const char* section, const std::string& key);

private:
    sim::SimReaper& sim;
};

class SimFixture : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    SimBuilder build{sim};
};
} // namespace tvrn::testing
