/*
 * Starts both fake peers on fixed ports, after asking the simulated REAPER's preferences for the
 * console's address, and can name where they listen.
 */
#include "host/ModulePeers.h"

#include "fakes/FakeConsolePlugin.h"
#include "fakes/FakeTavrinApp.h"
#include "host/ReaperApi.h"
#include "model/PreferencesStore.h"
#include "sync/Gma3Endpoints.h"

namespace tvrn::sim
{
ModulePeers::ModulePeers(SimReaper& sim)
{
    const ReaperApi api(sim.pluginInfo());
    const auto host = sync::readGma3EndpointsWithoutKey(PreferencesStore(api)).controlHost;
    app = std::make_unique<fakes::FakeTavrinApp>(fakes::FakeTavrinApp::Options{"127.0.0.1", appPort});
    fakes::FakeConsolePlugin::Options options;
    options.address = host;
    options.port = consolePort;
    console = std::make_unique<fakes::FakeConsolePlugin>(options);
}

// Defaulted here, where the fakes' types are complete, because the header only declares them and
// unique_ptr must delete them.
ModulePeers::~ModulePeers() = default;

std::string ModulePeers::where() const
{
    return "the fake Tavrin app on " + app->address() + ":" + std::to_string(app->port()) +
           ", the fake console plug-in on " + console->address() + ":" + std::to_string(console->port());
}
} // namespace tvrn::sim
