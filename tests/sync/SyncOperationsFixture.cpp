/*
 * Drives sync operations from the test thread and reads back what they did. An operation goes
 * through start to the sequencer's worker, the completion stores its result in lastOutcome, and
 * run serves the message loop until that is set; pull and push are built on run. Replies of the
 * fake app have to be scripted with answer before the operation that asks for them. Afterwards the
 * requests and console lines show what the peers received, and the project and preference readers
 * show what was changed locally.
 */
#include "SyncOperationsFixture.h"

#include "shared/JsonParse.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"

namespace tvrn::sync
{
// An account without an entry is reported as missing, while a stored empty secret still reads as
// ok.
CredentialStore::Result MemoryCredentialStore::read(const std::string& account)
{
    const auto found = secrets.find(account);
    return found == secrets.end() ? Result{Status::missing, {}, {}} : Result{Status::ok, found->second, {}};
}

CredentialStore::Result MemoryCredentialStore::write(const std::string& account, const std::string& secret)
{
    secrets[account] = secret;
    return {Status::ok, {}, {}};
}

// Erasing an absent account does nothing, so clearing succeeds whether or not a secret was there.
CredentialStore::Result MemoryCredentialStore::clear(const std::string& account)
{
    secrets.erase(account);
    return {Status::ok, {}, {}};
}

SyncOperationsFixture::SyncOperationsFixture() : console({"127.0.0.1", 0, pairingKey})
{
    // The console was given the same key, so the operations find in the store what the console
    // expects. The map is filled directly, without going through PairingKeyStore.
    credentials.secrets[PairingKeyStore::account] = pairingKey;
}

void SyncOperationsFixture::TearDown()
{
    // The order matters: the worker stops first, then completions that are still queued run while
    // lastOutcome exists, and only then is the base fixture taken down.
    sequencer.shutdown();
    testing::drainMessageLoop();
    UndoHookFixture::TearDown();
}

EndpointSource SyncOperationsFixture::endpoints()
{
    // The ports are copied into the lambda, so filling in the endpoints does not reach back into
    // the fixture's fakes.
    const int appPort = app.port();
    const int consolePort = console.port();
    return {keys, [appPort, consolePort](Gma3Endpoints& found)
            {
                found.syncPort = appPort;
                found.controlPort = consolePort;
            }};
}

Gma3Operations SyncOperationsFixture::operations()
{
    return Gma3Operations(api, endpoints());
}

void SyncOperationsFixture::start(const Operation& operation)
{
    // Forgets the previous result, or run and finished would take it for the outcome of this
    // operation.
    lastOutcome.reset();
    // Shared ownership keeps the operations object alive until the job is done, long after this
    // function has returned; it also keeps the lambda copyable, as std::function requires.
    auto ops = std::make_shared<Gma3Operations>(operations());
    ASSERT_TRUE(sequencer.start(
        "test", [ops, operation](const std::atomic<bool>& cancel) { return operation(*ops, cancel); },
        [this](const std::string&, SyncOutcome done) { lastOutcome = std::move(done); }));
}

std::optional<SyncOutcome> SyncOperationsFixture::finished()
{
    // Needs no lock, since the completion writes the value on the message thread, which is the
    // thread the tests run on.
    return lastOutcome;
}

SyncOutcome SyncOperationsFixture::run(const Operation& operation)
{
    start(operation);
    EXPECT_TRUE(testing::runMessageLoopUntil([this] { return lastOutcome.has_value(); }, 30000));
    // After 30 seconds without an outcome the test is marked as failed and the caller gets a
    // default outcome, so its own checks can still run.
    return lastOutcome.value_or(SyncOutcome{});
}

SyncOutcome SyncOperationsFixture::pull(const RowFilter* filter)
{
    return run([filter](const Gma3Operations& ops, const std::atomic<bool>& cancel)
               { return ops.pull(cancel, filter); });
}

SyncOutcome SyncOperationsFixture::push(const std::vector<std::string>& confirmedKeys,
                                        const RowFilter* filter, std::string* batchId)
{
    // Capturing by reference relies on run waiting for the outcome before it returns, which keeps
    // the arguments alive for the worker.
    return run([&](const Gma3Operations& ops, const std::atomic<bool>& cancel)
               { return ops.push(cancel, batchId, confirmedKeys, false, filter); });
}

void SyncOperationsFixture::answer(const std::string& type, const std::string& payloadJson)
{
    app.script(type, fakes::Reply::json(fakes::jsonObject({{"payload", parsed(payloadJson)}})));
}

std::vector<juce::var> SyncOperationsFixture::requestsOf(const std::string& type) const
{
    std::vector<juce::var> payloads;
    for (const auto& envelope : app.requests())
        if (envelope.getProperty("type", {}).toString().toStdString() == type)
            payloads.push_back(envelope.getProperty("payload", {}));
    return payloads;
}

std::vector<std::string> SyncOperationsFixture::requestTypes() const
{
    std::vector<std::string> types;
    for (const auto& envelope : app.requests())
        types.push_back(envelope.getProperty("type", {}).toString().toStdString());
    return types;
}

std::vector<std::string> SyncOperationsFixture::consoleCommands() const
{
    std::vector<std::string> commands;
    const std::string suffix = std::string(" KEY=") + pairingKey;
    for (auto line : console.lines())
    {
        // With the key "Key123", the line "REFRESH KEY=Key123" passes and is returned as
        // "REFRESH". A line that consists of the suffix alone fails, because a command must come
        // before it.
        EXPECT_TRUE(line.size() > suffix.size() &&
                    line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            << line;
        // The check above does not stop the function, so the size is tested again to keep the
        // subtraction from wrapping around on a short line.
        if (line.size() > suffix.size())
            line.resize(line.size() - suffix.size());
        // A batch id is new every time: only its presence is kept.
        if (line.rfind("SYNC ", 0) == 0)
            line = "SYNC <batch>";
        commands.push_back(line);
    }
    return commands;
}

std::string SyncOperationsFixture::record(const char* section, const std::string& key)
{
    return build.record(section, key);
}

std::string SyncOperationsFixture::showLink()
{
    // Gives an empty string both when the preferences are absent and when they hold no show GUID.
    const auto values = preferences.getProjectPreferenceValues("GMA3Sync");
    return values ? values->getProperty("gma3ShowGUID", {}).toString().toStdString() : std::string();
}

std::string SyncOperationsFixture::image()
{
    return testing::projectImage(sim.activeProject());
}

juce::var parsed(const std::string& json)
{
    juce::var value;
    EXPECT_TRUE(parseJson(juce::String::fromUTF8(json.data(), static_cast<int>(json.size())), value).wasOk())
        << json;
    return value;
}
} // namespace tvrn::sync
