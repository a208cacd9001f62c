#pragma once
// The fake Tavrin app and console plug-in where the loaded module itself looks for its peers: the
// app on 127.0.0.1:9765 and the console on the stored console host at 9766, without a pairing key.
// For pictures and runs of the module's own sync windows; tests that use it take the ports' locks.

#include "sim/SimReaper.h"

#include <memory>
#include <string>

namespace tvrn::fakes
{
class FakeTavrinApp;
class FakeConsolePlugin;
} // namespace tvrn::fakes

namespace tvrn::sim
{
class ModulePeers
{
public:
    static constexpr int appPort = 9765;
    static constexpr int consolePort = 9766;

    // Reads the stored console host from the simulated REAPER; throws when a port cannot be bound.
    explicit ModulePeers(SimReaper& sim);
    ~ModulePeers();

    // "the fake Tavrin app on 127.0.0.1:9765, the fake console plug-in on ..."
    std::string where() const;
    // The fake app on the link's port, for a batch sent over the link (HostLink).
    fakes::FakeTavrinApp& tavrinApp() { return *app; }

private:
    std::unique_ptr<fakes::FakeTavrinApp> app;
    std::unique_ptr<fakes::FakeConsolePlugin> console;
};
} // namespace tvrn::sim
