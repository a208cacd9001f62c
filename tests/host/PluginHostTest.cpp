#include "host/PluginHost.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

using tvrn::sim::SimReaper;

namespace
{
class PluginHostEntry : public ::testing::Test
{
protected:
    // Whatever a test started, the null record shuts it down again.
    ~PluginHostEntry() override { tvrn::host::pluginEntry(nullptr, nullptr); }

    int load() { return tvrn::host::pluginEntry(nullptr, &sim.pluginInfo()); }

    SimReaper sim;
};

TEST_F(PluginHostEntry, StaysLoadedWhenTheBindingIsComplete)
{
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(tvrn::host::pluginEntry(nullptr, nullptr), 0);
}

TEST_F(PluginHostEntry, DeclinesWhenARequiredFunctionIsMissing)
{
    sim.withhold("Undo_EndBlock2");
    EXPECT_EQ(load(), 0);
}

TEST_F(PluginHostEntry, DeclinesWithoutLookup)
{
    sim.pluginInfo().GetFunc = nullptr;
    EXPECT_EQ(load(), 0);
}

TEST_F(PluginHostEntry, DeclinesAnotherCallerVersionWithoutLookingAnythingUp)
{
    sim.pluginInfo().caller_version = 0x20D;
    EXPECT_EQ(load(), 0);
    EXPECT_TRUE(sim.functions().lookups().empty());
}

TEST_F(PluginHostEntry, ShutdownWithoutStartUpAnswersZero)
{
    EXPECT_EQ(tvrn::host::pluginEntry(nullptr, nullptr), 0);
}
} // namespace
