/*
 * Runs the extension's sync operations from the host and hands back their outcome as a flag and a
 * message. Parts holds what they need: the API and preferences, the key store, the optional fakes
 * and the sequencer whose worker runs the jobs. run() and autoSync() keep turning the loop in
 * short steps while a job is under way and check its progress between the steps. With fakes, the
 * endpoints carry the fakes' ports and key; scripted answers go into the fake app, and the
 * requests it recorded can be read back.
 */
#include "host/HostSync.h"

#include "host/ReaperApi.h"
#include "model/PreferencesStore.h"
#include "sync/AutoSync.h"
#include "sync/CredentialStore.h"
#include "sync/Gma3Operations.h"
#include "sync/PairingKeyStore.h"
#include "sync/SyncSequencer.h"

#include "fakes/FakeConsolePlugin.h"
#include "fakes/FakeTavrinApp.h"
#include "fakes/Reply.h"
#include "fakes/UnacceptedListener.h"

#include "shared/JsonParse.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace tvrn::sim
{
namespace
{
// A pull or push ends within the operations' own bounds; past this the host stops waiting.
constexpr std::chrono::milliseconds longestOperation{60000};
constexpr std::chrono::milliseconds waitStep{20};

// The fakes' key comes with the endpoints: the host never reads or writes the user's secrets.
class NoSecrets final : public sync::CredentialStore
{
public:
    std::string name() const override { return "no store (the host's fake peers)"; }
    Result read(const std::string&) override { return {Status::missing, {}, {}}; }
    Result write(const std::string&, const std::string&) override
    {
        return {Status::unavailable, {}, "the host keeps no secrets"};
    }
    Result clear(const std::string&) override { return {Status::ok, {}, {}}; }
};

std::string where(const fakes::FakePeer& peer)
{
    return peer.address() + ":" + std::to_string(peer.port());
}
} // namespace

struct HostSync::Parts
{
    Parts(SimReaper& sim, bool fakePeers, FakeConsole mode)
        : api(sim.pluginInfo()),
          credentials(fakePeers ? std::unique_ptr<sync::CredentialStore>(new NoSecrets())
                                : sync::makeSystemCredentialStore())
    {
        if (!fakePeers)
            return;
        const auto key = juce::Uuid().toString().toStdString();
        app.emplace();
        console.emplace(fakes::FakeConsolePlugin::Options{"127.0.0.1", 0, key});
        // Silence is set per command name, so a further command has to be added to this list to go
        // unanswered too.
        if (mode == FakeConsole::silent)
            for (const char* command : {"STATUS", "REFRESH", "SYNC"})
                console->script(command, fakes::Reply::never());
        if (mode == FakeConsole::hung)
            hung.emplace();
    }

    sync::EndpointSource endpoints()
    {
        if (!app)
            return {keys, {}};
        // Ports and key are captured by value, so the function needs nothing of Parts when it is
        // called later. In hung mode the operations get the listener's port, while the console
        // object still supplies the key.
        return {keys, [appPort = app->port(), consolePort = hung ? hung->port() : console->port(),
                       key = console->key()](sync::Gma3Endpoints& endpoints)
                {
                    endpoints.host = "127.0.0.1";
                    endpoints.syncPort = appPort;
                    endpoints.controlHost = "127.0.0.1";
                    endpoints.controlPort = consolePort;
                    endpoints.controlKey = key;
                }};
    }

    sync::Gma3Operations operations() { return sync::Gma3Operations(api, endpoints()); }

    // The order of these members matters: preferences is built on api, and keys on preferences and
    // credentials. Destruction runs the other way, so the sequencer goes first, while the fakes
    // and stores still exist.
    ReaperApi api;
    PreferencesStore preferences{api};
    std::unique_ptr<sync::CredentialStore> credentials;
    sync::PairingKeyStore keys{preferences, *credentials};
    std::optional<fakes::FakeTavrinApp> app;
    std::optional<fakes::FakeConsolePlugin> console;
    // Takes the console's place when it hangs.
    std::optional<fakes::UnacceptedListener> hung;
    sync::SyncSequencer sequencer;
};

HostSync::HostSync(SimReaper& sim, RunLoop& loop, bool fakePeers, FakeConsole console)
    : mainLoop(loop), parts(std::make_unique<Parts>(sim, fakePeers, console))
{
}

HostSync::~HostSync()
{
    parts->sequencer.shutdown();
    // The outcome a stopped job posts is dropped here, before the parts it would reach go.
    mainLoop.turn();
}

std::string HostSync::peers() const
{
    if (!parts->app)
        return {};
    return "the fake Tavrin app on " + where(*parts->app) + ", the fake console plug-in on " +
           where(*parts->console);
}

bool HostSync::answer(const std::string& type, const std::string& payloadJson, std::string& error)
{
    if (!parts->app)
    {
        error = "there are no fake peers to answer";
        return false;
    }
    juce::var payload;
    const auto parsed =
        parseJson(juce::String::fromUTF8(payloadJson.data(), static_cast<int>(payloadJson.size())), payload);
    // Valid JSON is not enough: an array or a plain number has no dynamic object and is refused.
    if (parsed.failed() || payload.getDynamicObject() == nullptr)
    {
        error = parsed.failed() ? parsed.getErrorMessage().toStdString() : "the payload is no JSON object";
        return false;
    }
    parts->app->script(type, fakes::Reply::json(fakes::jsonObject({{"payload", payload}})));
    return true;
}

HostSync::Result HostSync::run(const std::string& operation)
{
    if (!isOperation(operation))
        return {false, "no sync operation named " + operation};
    // Shared ownership lets the job keep its operations and outcome slot after run() has returned
    // early on a quit or timeout; references to locals would dangle then.
    auto operations = std::make_shared<sync::Gma3Operations>(parts->operations());
    const bool pulling = operation == "pull";
    auto outcome = std::make_shared<std::optional<sync::SyncOutcome>>();
    const bool started = parts->sequencer.start(
        operation,
        [operations, pulling](const std::atomic<bool>& cancel)
        {
            return pulling ? operations->pull(cancel, nullptr)
                           : operations->push(cancel, nullptr, {}, false, nullptr);
        },
        [outcome](const std::string&, sync::SyncOutcome done) { *outcome = std::move(done); });
    if (!started)
        return {false, "the sync worker is busy"};
    // The limit counts steps of 20 ms rather than reading a clock, so 60000 ms is 3000 steps,
    // longer in real time if a step overruns.
    for (auto waited = std::chrono::milliseconds(0);
         !outcome->has_value() && waited < longestOperation && !mainLoop.quitting(); waited += waitStep)
        mainLoop.runFor(waitStep);
    // An outcome that has already arrived wins over a quit noticed in the same step.
    if (!outcome->has_value() && mainLoop.quitting())
    {
        parts->sequencer.cancelCurrent();
        return {false, "given up: REAPER quits"};
    }
    if (!outcome->has_value())
    {
        parts->sequencer.cancelCurrent();
        return {false, "no outcome within " + std::to_string(longestOperation.count()) + " ms"};
    }
    return {(*outcome)->ok, (*outcome)->message};
}

HostSync::Result HostSync::autoSync(std::chrono::milliseconds duration,
                                    const std::function<void()>& afterBaseline,
                                    const std::function<void(const std::string&)>& note)
{
    // The driver and the variables its callback captures by reference are locals, which is why a
    // busy worker is waited for before this method returns.
    sync::AutoSync driver(parts->api, parts->sequencer, parts->endpoints());
    std::string state;
    bool wasOn = false;
    driver.onStatusChanged = [&](const sync::AutoSyncStatus& status)
    {
        state = status.state;
        note(status.message.empty() ? status.state : status.state + ": " + status.message);
    };
    driver.enable(false, false);
    // Whole steps are run: 50 ms takes three, about 60 ms. Zero runs none, and the result is then
    // that automatic sync did not switch on.
    for (auto waited = std::chrono::milliseconds(0); waited < duration; waited += waitStep)
    {
        mainLoop.runFor(waitStep);
        // wasOn is never reset, so afterBaseline runs once even if the driver goes off and on
        // again.
        if (!wasOn && driver.status().enabled)
        {
            wasOn = true;
            if (afterBaseline)
                afterBaseline();
        }
    }
    // Read before disable(), which would hide whether the driver had stopped by itself.
    const bool stayedOn = driver.status().enabled;
    driver.disable();
    // A cycle still running ends before the driver goes; its outcome is then dropped.
    for (auto waited = std::chrono::milliseconds(0); parts->sequencer.isBusy() && waited < longestOperation;
         waited += waitStep)
        mainLoop.runFor(waitStep);
    // Tested first because stayedOn is false in this case too.
    if (!wasOn)
        return {false, "automatic sync did not switch on"};
    if (!stayedOn)
        return {false, "automatic sync stopped with " + state};
    return {true, "automatic sync ran for " + std::to_string(duration.count()) + " ms"};
}

// The payloads keep the order of the fake app's request list; without fakes the result is empty.
std::vector<std::string> HostSync::requestsOf(const std::string& type) const
{
    std::vector<std::string> payloads;
    if (!parts->app)
        return payloads;
    for (const auto& envelope : parts->app->requests())
        if (envelope.getProperty("type", {}).toString().toStdString() == type)
            payloads.push_back(juce::JSON::toString(envelope.getProperty("payload", {}), true).toStdString());
    return payloads;
}
} // namespace tvrn::sim
