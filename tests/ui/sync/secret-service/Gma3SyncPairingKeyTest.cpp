// The sync window's pairing key on a private Secret Service: "Pairing Key..." saves and removes it and
// never calls a key saved that the store did not keep; "Set Key at Console..." sends SETKEY with the
// old key and stores the new one only after the console took it; both return within their bounds with
// a silent console or a hung store. The key itself never reaches a log line, the status line, a
// tooltip or a message box.

#include "../../../sync/secret-service/SilentBusName.h"
#include "../SyncPanelFixture.h"
#include "../display/ScriptedAnswers.h"
#include "fakes/Reply.h"
#include "host/Log.h"
#include "support/MessageLoop.h"
#include "sync/SecretServiceCredentialStore.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <chrono>
#include <cstdlib>

namespace tvrn::ui
{
namespace
{
using Clock = std::chrono::steady_clock;

// Long enough to be told from every other text of the window.
constexpr const char* distinctKey = "Zq7Distinct4PairKey";
// SecretServiceCredentialStore reaches this name through SECRET_SERVICE_BUS_NAME, the variable
// libsecret reads for the bus name it talks to, so the real service's name stays out of the
// hung-store test.
constexpr const char* hungName = "org.zolv.tavrin.test.PanelHung";

// The steady clock keeps the time limits checked with this from shifting when the system's wall
// clock is set.
long long msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Goes to libsecret directly instead of through the store under test, so that the store's next
// write meets a collection locked behind its back. The function returns void because the ASSERT
// macros need that.
void lockDefaultCollection()
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    ASSERT_NE(service, nullptr);
    SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error);
    ASSERT_NE(collection, nullptr);
    // The list only borrows the collection: g_list_free releases the nodes, and the collection's
    // own reference is dropped separately below.
    GList* objects = g_list_append(nullptr, collection);
    // The call returns how many objects it locked, so 1 means that the single collection in the
    // list was locked. The result is asserted only after everything has been released.
    const gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
    g_list_free(objects);
    g_object_unref(collection);
    g_object_unref(service);
    ASSERT_EQ(locked, 1);
}

// Each test picks a store, opens the panel over it with openOver, scripts the dialog's answer with
// enter and then calls the panel's action. The outcome is read in four places: the status line,
// the store, the key that PairingKeyStore holds, and the lines the fake console received.
class Gma3SyncPairingKeyTest : public SyncPanelFixture
{
protected:
    void SetUp() override
    {
        SyncPanelFixture::SetUp();
        // The sink captures this fixture, so TearDown has to take it out again before the fixture
        // is gone. Verbose logging is switched on so that the search for the key covers those
        // lines as well.
        host::setLogSink([this](const char* line) { logged.emplace_back(line); });
        host::setVerboseLogging(true);
        storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
    }

    void TearDown() override
    {
        // The panel is still null when a test stopped at an ASSERT before openOver, and the search
        // reads the panel's labels. It runs before the sink is removed because it drains the
        // message loop, which may still produce log lines.
        if (panel != nullptr)
            expectKeyNowhere();
        host::setLogSink({});
        host::setVerboseLogging(false);
        SyncPanelFixture::TearDown();
    }

    // The window over the store, without automatic sync.
    void openOver(sync::CredentialStore& store)
    {
        // The panel receives a reference to this key store inside its EndpointSource, so the key
        // store has to exist first and stay in place while the panel is used.
        storeKeys = std::make_unique<sync::PairingKeyStore>(preferences, store);
        auto where = panelEndpoints();
        panel = std::make_unique<Gma3SyncPanel>(
            api, &sequencer, nullptr, sync::EndpointSource{*storeKeys, where.adjust}, [] { return nullptr; });
        // With the timer stopped, only the calls a test makes itself drive the panel.
        panel->stopTimer();
    }

    // Types the key into the pairing-key dialog and confirms it.
    void enter(const std::string& key)
    {
        // The answer must be registered before the panel's action is called, because the dialog
        // opens inside that action and the lambda runs then. Returning 1 confirms the dialog and 0
        // cancels it.
        answers.modal(
            [this, key](juce::Component& box)
            {
                auto* window = dynamic_cast<juce::AlertWindow*>(&box);
                EXPECT_NE(window, nullptr);
                // A box of another kind, or one without the "key" field, is cancelled, so the test
                // goes on to fail on its expectations instead of using a null pointer.
                if (window == nullptr || window->getTextEditor("key") == nullptr)
                    return 0;
                window->getTextEditor("key")->setText(juce::String::fromUTF8(key.c_str()));
                return 1;
            });
    }

    void expectKeyNowhere()
    {
        // Updates still waiting in the message queue are delivered first; otherwise a text that
        // arrives late would escape the search.
        testing::drainMessageLoop();
        const juce::String key(distinctKey);
        EXPECT_FALSE(text("statusLine").contains(key)) << text("statusLine");
        EXPECT_FALSE(label("statusLine").getTooltip().contains(key));
        for (const auto* id : {"consoleLine", "projectLine", "automaticLine"})
            EXPECT_FALSE(label(id).getTooltip().contains(key)) << id;
        for (const auto& question : answers.asked)
            EXPECT_FALSE(question.message.contains(key) || question.title.contains(key)) << question.message;
        for (const auto& line : logged)
            EXPECT_EQ(line.find(distinctKey), std::string::npos) << line;
    }

    // Reads the store itself. PairingKeyStore::key() can also answer from memory, so tests compare
    // the two to tell a saved key from one that is merely held.
    std::string stored(sync::CredentialStore& store)
    {
        return store.read(sync::PairingKeyStore::account).secret;
    }

    std::size_t setKeyLines() const
    {
        std::size_t count = 0;
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        for (const auto& line : console.lines())
            count += line.rfind("SETKEY", 0) == 0 ? 1 : 0;
        return count;
    }

    // Gives the first SETKEY line the console received, even if later ones followed. A test that
    // sends several has to compare setKeyLines() instead.
    std::string setKeyLine() const
    {
        for (const auto& line : console.lines())
            if (line.rfind("SETKEY", 0) == 0)
                return line;
        return "none";
    }

    // The bound is in milliseconds: ten seconds here, against 300 ms in the hung-store test. Tests
    // using this store first clear or write the account, so they start from a known key.
    sync::SecretServiceCredentialStore secrets{10000};
    std::unique_ptr<sync::PairingKeyStore> storeKeys;
    Answers answers;
    std::vector<std::string> logged;
};

TEST_F(Gma3SyncPairingKeyTest, PairingKeySavesRemovesAndNeverCallsAKeySavedThatTheStoreDidNotKeep)
{
    secrets.clear(sync::PairingKeyStore::account);
    openOver(secrets);

    // The blanks around the key are typed on purpose: the store is expected to hold the key
    // without them.
    enter(std::string("  ") + distinctKey + " ");
    panel->askPairingKey();
    EXPECT_EQ(text("statusLine"), "Pairing key saved.");
    EXPECT_EQ(colour("statusLine"), theme::mutedText);
    EXPECT_EQ(stored(secrets), distinctKey);
    EXPECT_FALSE(preferences.getPersistentPreferenceValues("GMA3Sync")->hasProperty("controlKey"))
        << "never in REAPER's settings";

    answers.modal([](juce::Component&) { return 0; });
    panel->askPairingKey();
    EXPECT_EQ(stored(secrets), distinctKey) << "Cancel changes nothing";

    // Trimming does not help here, since the blank is inside the key and "!" is neither a letter
    // nor a digit. The key saved before must survive the refusal.
    enter("bad key!");
    panel->askPairingKey();
    EXPECT_EQ(text("statusLine"), "Invalid pairing key (1-32 letters or digits)");
    EXPECT_EQ(colour("statusLine"), theme::error);
    EXPECT_EQ(stored(secrets), distinctKey);

    // Confirming an empty field removes the key, unlike Cancel above. The entry must be missing
    // afterwards, not present with an empty secret.
    enter("");
    panel->askPairingKey();
    EXPECT_EQ(text("statusLine"), "Pairing key removed.");
    EXPECT_EQ(secrets.read(sync::PairingKeyStore::account).status, sync::CredentialStore::Status::missing);

    // The key was removed just before the lock, so when key() returns distinctKey at the end it
    // can only come from memory.
    lockDefaultCollection();
    enter(distinctKey);
    panel->askPairingKey();
    EXPECT_TRUE(text("statusLine").startsWith("The pairing key could not be saved in the Secret Service"))
        << text("statusLine");
    EXPECT_EQ(colour("statusLine"), theme::error);
    EXPECT_EQ(storeKeys->key(), distinctKey) << "kept in memory";
}

TEST_F(Gma3SyncPairingKeyTest, SetKeyAtConsoleSendsTheOldKeyAndStoresTheNewOneOnlyOnceTheConsoleTookIt)
{
    // This is the key the fake console starts with, so a SETKEY that carries it as the old key is
    // accepted.
    ASSERT_EQ(secrets.write(sync::PairingKeyStore::account, pairingKey).status,
              sync::CredentialStore::Status::ok);
    openOver(secrets);

    answers.modal([](juce::Component&) { return 0; });
    panel->setPairingKeyAtConsole();
    enter("");
    panel->setPairingKeyAtConsole();
    EXPECT_EQ(setKeyLine(), "none") << "Cancel and an empty field send nothing";

    enter(distinctKey);
    panel->setPairingKeyAtConsole();
    // The new key comes first and the old one follows as KEY=, which is how the console can check
    // the sender.
    EXPECT_EQ(setKeyLine(), std::string("SETKEY ") + distinctKey + " KEY=" + pairingKey);
    EXPECT_EQ(text("statusLine"), "New pairing key set at the console and saved.");
    EXPECT_EQ(colour("statusLine"), theme::mutedText);
    EXPECT_EQ(stored(secrets), distinctKey);
    EXPECT_EQ(console.key(), distinctKey);
}

TEST_F(Gma3SyncPairingKeyTest, ARefusedUnreachableOrInvalidKeyIsShownAndNothingIsStored)
{
    ASSERT_EQ(secrets.write(sync::PairingKeyStore::account, pairingKey).status,
              sync::CredentialStore::Status::ok);
    openOver(secrets);
    // shownStart is only the beginning of the status text, as the rest may vary; sent tells
    // whether a SETKEY line must have reached the console.
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        std::string key;
        juce::String shownStart;
        bool sent;
    };
    // The order matters: all cases share one panel, store and console, and the last one stops the
    // console for good.
    const Case cases[] = {
        {"invalid", [] {}, "no-dashes", "Invalid pairing key (1-32 letters or digits)", false},
        {"refused",
         [this] {
             console.script("SETKEY",
                            fakes::Reply::line(R"({"status": "error", "error": "key change refused"})"));
         },
         distinctKey, "grandMA3 listener", true},
        {"unreachable", [this] { console.stop(); }, distinctKey,
         "grandMA3 listener: connect 127.0.0.1:", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.prepare();
        // Lines from earlier cases stay in the console's record. After "refused" there is already
        // one SETKEY, so "unreachable" is judged by the count staying at 1, not by whether such a
        // line exists.
        const auto before = setKeyLines();
        enter(c.key);
        panel->setPairingKeyAtConsole();
        EXPECT_TRUE(text("statusLine").startsWith(c.shownStart)) << text("statusLine");
        EXPECT_EQ(colour("statusLine"), theme::error);
        EXPECT_EQ(setKeyLines() > before, c.sent);
        EXPECT_EQ(stored(secrets), pairingKey);
        EXPECT_EQ(storeKeys->key(), pairingKey);
    }
}

TEST_F(Gma3SyncPairingKeyTest, SetKeyReturnsWithinItsLimitWhenTheConsoleOrTheConnectNeverAnswers)
{
    ASSERT_EQ(secrets.write(sync::PairingKeyStore::account, pairingKey).status,
              sync::CredentialStore::Status::ok);
    openOver(secrets);
    console.script("SETKEY", fakes::Reply::never());
    enter(distinctKey);
    auto start = Clock::now();
    panel->setPairingKeyAtConsole();
    // The SETKEY limit of 3000 ms plus 1500 ms of slack for a busy machine.
    EXPECT_LT(msSince(start), 3000 + 1500);
    EXPECT_TRUE(text("statusLine").endsWith("within 3000 ms")) << text("statusLine");
    EXPECT_EQ(stored(secrets), pairingKey);

    // A connect that never completes: the transport is asked for the SETKEY limit and held that long.
    std::vector<int> limits;
    // Only the exchange is replaced; the rest of the system transport stays as it is.
    auto transport = sync::systemControlTransport();
    transport.exchange = [&limits](const std::string& host, int port, const std::string&, int timeoutMs,
                                   const std::atomic<bool>*, const std::function<void()>&, int)
    {
        limits.push_back(timeoutMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
        return sync::LineExchange{false, {}, "connect " + host + ":" + std::to_string(port) + " failed"};
    };
    panel->setControlTransport(transport);
    enter(distinctKey);
    start = Clock::now();
    panel->setPairingKeyAtConsole();
    EXPECT_LT(msSince(start), 3000 + 1500);
    // A single entry proves a single attempt. A second one would add another 3000 and, at 6000 ms
    // of sleeping, also break the time limit above.
    EXPECT_EQ(limits, std::vector<int>{3000}) << "no connect retries";
    EXPECT_TRUE(text("statusLine").startsWith("grandMA3 listener: connect 127.0.0.1:")) << text("statusLine");
}

TEST_F(Gma3SyncPairingKeyTest, AHungStoreIsGivenUpAtItsBoundAndTheWindowSaysSo)
{
    // The name is taken and the variable set before the store is built, so the store's first call
    // already goes to the silent name.
    const ::tvrn::testing::SilentBusName silent(hungName);
    ::setenv("SECRET_SERVICE_BUS_NAME", hungName, 1);
    sync::SecretServiceCredentialStore hung(300);
    openOver(hung);
    enter(distinctKey);
    const auto start = Clock::now();
    panel->askPairingKey();
    // One read and one write, each given up at 300 ms.
    EXPECT_LT(msSince(start), 2000);
    EXPECT_EQ(text("statusLine"),
              "The pairing key could not be saved in the Secret Service (it did not answer "
              "within 300 ms); it is kept until REAPER quits");
    EXPECT_EQ(colour("statusLine"), theme::error);

    // The key kept in memory goes with SETKEY; the console knows another one and refuses it, and
    // the new key is not stored anywhere.
    enter("NewKey1");
    const auto again = Clock::now();
    panel->setPairingKeyAtConsole();
    EXPECT_LT(msSince(again), 3000 + 1500);
    EXPECT_EQ(setKeyLine(), std::string("SETKEY NewKey1 KEY=") + distinctKey);
    EXPECT_EQ(colour("statusLine"), theme::error);
    EXPECT_EQ(storeKeys->key(), distinctKey);
    EXPECT_EQ(console.key(), pairingKey);
    ::unsetenv("SECRET_SERVICE_BUS_NAME");
}
} // namespace
} // namespace tvrn::ui
