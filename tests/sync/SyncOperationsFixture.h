#pragma once
// The sync operations end to end: a simulated REAPER with the undo-state hook, the fake Tavrin app and
// the fake console plug-in (with a pairing key) on loopback ports of their own, and the sync worker
// running each operation while the test thread serves the message thread.

#include "fakes/FakeConsolePlugin.h"
#include "fakes/FakeTavrinApp.h"
#include "fakes/Reply.h"
#include "model/PreferencesStore.h"
#include "support/SimFixture.h"
#include "sync/CredentialStore.h"
#include "sync/Gma3Operations.h"
#include "sync/PairingKeyStore.h"
#include "sync/SyncSequencer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::sync
{
// A credential store that always works.
class MemoryCredentialStore final : public CredentialStore
{
public:
    std::map<std::string, std::string> secrets;

    std::string name() const override { return "the test store"; }
    Result read(const std::string& account) override;
    Result write(const std::string& account, const std::string& secret) override;
    Result clear(const std::string& account) override;
};

class SyncOperationsFixture : public testing::UndoHookFixture
{
protected:
    using Operation = std::function<SyncOutcome(const Gma3Operations&, const std::atomic<bool>&)>;

    static constexpr const char* pairingKey = "Key123";

    SyncOperationsFixture();
    void TearDown() override;

    // The operations' peers: the fixture's fake app and fake console.
    EndpointSource endpoints();
    Gma3Operations operations();
    // Runs the operation on the sync worker and serves the message thread until it is done.
    SyncOutcome run(const Operation& operation);
    // Starts the operation and returns at once; finished() tells when its outcome has arrived.
    void start(const Operation& operation);
    std::optional<SyncOutcome> finished();
    SyncOutcome pull(const RowFilter* filter = nullptr);
    SyncOutcome push(const std::vector<std::string>& confirmedKeys = {}, const RowFilter* filter = nullptr,
                     std::string* batchId = nullptr);

    // The app answers requests of the type with {"payload": <payload JSON>}.
    void answer(const std::string& type, const std::string& payloadJson);
    // The payloads of the requests of the type the app received, in order.
    std::vector<juce::var> requestsOf(const std::string& type) const;
    // The console's command lines, each without its key, which the test checks once.
    std::vector<std::string> consoleCommands() const;
    std::vector<std::string> requestTypes() const;
    std::string record(const char* section, const std::string& key);
    std::string showLink();
    std::string image();

    fakes::FakeTavrinApp app;
    fakes::FakeConsolePlugin console;
    MemoryCredentialStore credentials;
    PreferencesStore preferences{api};
    PairingKeyStore keys{preferences, credentials};
    SyncSequencer sequencer;

private:
    std::optional<SyncOutcome> lastOutcome;
};

// The JSON text parsed; a test failure when it does not parse.
juce::var parsed(const std::string& json);
} // namespace tvrn::sync
