/*
 * Checks where PairingKeyStore keeps the key: in the credential store, in its own memory when that
 * store fails, or still as plain text in the settings JSON of an older version. The fixture joins
 * a simulated REAPER, whose settings the tests seed and inspect directly, with an in-memory
 * credential store. Both outlive the PairingKeyStore objects built on them, so constructing
 * another one plays the part of a new session with nothing cached. The last tests also cover
 * readGma3Endpoints, which combines the key with the addresses from the settings.
 */
#include "sync/PairingKeyStore.h"

#include "sim/SimReaper.h"
#include "sync/Gma3Endpoints.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tvrn::sync
{
namespace
{
using Status = CredentialStore::Status;

// The fixture writes and reads the settings directly, so this has to match the section that
// PreferencesStore uses.
constexpr const char* section = "ZOLV_Tavrin_Preferences";

// A credential store in memory that can be made to fail like a locked, absent or hung one.
class MemoryCredentialStore final : public CredentialStore
{
public:
    std::map<std::string, std::string> secrets;
    // Any value but ok makes read, write and clear fail alike, leaving the secrets untouched,
    // until a test sets it back.
    Status failure = Status::ok;
    // Counts attempts, failed ones included, which is how the tests tell a cached key from a
    // repeated read.
    int reads = 0;
    int writes = 0;

    std::string name() const override { return "the test store"; }

    Result read(const std::string& account) override
    {
        ++reads;
        if (failure != Status::ok)
            return failed();
        // An absent account is reported as missing, which is an answer and not a failure, so it
        // carries no problem text.
        const auto found = secrets.find(account);
        return found == secrets.end() ? Result{Status::missing, {}, {}}
                                      : Result{Status::ok, found->second, {}};
    }

    Result write(const std::string& account, const std::string& secret) override
    {
        ++writes;
        if (failure != Status::ok)
            return failed();
        secrets[account] = secret;
        return {Status::ok, {}, {}};
    }

    Result clear(const std::string& account) override
    {
        if (failure != Status::ok)
            return failed();
        // Erasing an absent account does nothing and still reports ok.
        secrets.erase(account);
        return {Status::ok, {}, {}};
    }

    // Static and public so that tests can build the expected notices from the same words. A status
    // without its own case, such as unavailable, gets the last text.
    static std::string problemOf(Status status)
    {
        switch (status)
        {
        case Status::locked:
            return "it is locked";
        case Status::timedOut:
            return "it did not answer within 2000 ms";
        default:
            return "it is not available: no bus";
        }
    }

private:
    Result failed() const { return {failure, {}, problemOf(failure)}; }
};

class PairingKeyStoreTest : public ::testing::Test
{
protected:
    // The order of these members matters: api is built from sim and preferences from api, and
    // members are initialised in the order they are declared.
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    PreferencesStore preferences{api};
    MemoryCredentialStore store;

    void storePreferences(const std::string& json)
    {
        sim.globalExtState().set(section, "GMA3Sync", json, true);
    }
    std::string storedPreferences() { return sim.globalExtState().get(section, "GMA3Sync").value_or(""); }
    // The [] adds an empty entry when the account is absent, so a test for absence has to use
    // count() instead.
    std::string stored() { return store.secrets[PairingKeyStore::account]; }
};

TEST_F(PairingKeyStoreTest, TheKeyIsSetReadReplacedAndClearedInTheStoreNeverInTheSettings)
{
    PairingKeyStore keys(preferences, store);
    EXPECT_EQ(keys.key(), "");

    // Surrounding spaces are trimmed before the key is checked and stored.
    EXPECT_TRUE(keys.setKey("  first1 ").saved);
    EXPECT_EQ(stored(), "first1");
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "first1");

    EXPECT_TRUE(keys.setKey("Second2").saved);
    EXPECT_EQ(keys.key(), "Second2");
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "Second2");

    // An empty key removes the entry rather than storing an empty secret.
    EXPECT_TRUE(keys.setKey("").saved);
    EXPECT_EQ(keys.key(), "");
    EXPECT_EQ(store.secrets.count(PairingKeyStore::account), 0u);
    EXPECT_EQ(storedPreferences(), "");
    EXPECT_TRUE(keys.notice().empty());
}

TEST_F(PairingKeyStoreTest, TheStoreIsReadOnceASession)
{
    store.secrets[PairingKeyStore::account] = "abc";
    PairingKeyStore keys(preferences, store);

    EXPECT_EQ(keys.key(), "abc");
    EXPECT_EQ(keys.key(), "abc");
    // The second call is answered from memory.
    EXPECT_EQ(store.reads, 1);
}

TEST_F(PairingKeyStoreTest, APlainKeyFromAnOlderVersionMovesIntoTheStoreOnce)
{
    // The first use of the key moves it: " Old42 " is trimmed, written to the store and then taken
    // out of the JSON, while the other fields stay as they were.
    storePreferences("{\"controlHost\": \"127.0.0.5\", \"controlKey\": \" Old42 \", \"other\": [1]}");

    Gma3Endpoints endpoints;
    {
        PairingKeyStore keys(preferences, store);
        endpoints = readGma3Endpoints(preferences, keys);
    }

    EXPECT_EQ(endpoints.controlKey, "Old42");
    EXPECT_EQ(endpoints.controlHost, "127.0.0.5");
    EXPECT_EQ(stored(), "Old42");
    EXPECT_EQ(storedPreferences(), "{\"controlHost\": \"127.0.0.5\", \"other\": [1]}");

    sim.globalExtState().restart();
    PairingKeyStore later(preferences, store);
    EXPECT_EQ(later.key(), "Old42");
    // Still one write, so the later session found the key in the store and moved nothing.
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(storedPreferences(), "{\"controlHost\": \"127.0.0.5\", \"other\": [1]}");
}

TEST_F(PairingKeyStoreTest, AStoreThatCannotBeUsedKeepsTheKeyInMemoryAndSaysSo)
{
    for (const Status failure : {Status::locked, Status::unavailable, Status::timedOut})
    {
        store.failure = failure;
        PairingKeyStore keys(preferences, store);
        const std::string problem = MemoryCredentialStore::problemOf(failure);

        EXPECT_EQ(keys.key(), "");
        EXPECT_EQ(keys.notice(), "the pairing key could not be read from the test store (" + problem + ")");

        // A failed save still changes the key for this session. It replaces the earlier read
        // notice and does not fall back to plain text in the settings.
        const auto change = keys.setKey("Mem0ry");
        EXPECT_FALSE(change.saved);
        EXPECT_EQ(change.message, "the pairing key could not be saved in the test store (" + problem +
                                      "); it is kept until REAPER quits");
        EXPECT_EQ(keys.notice(), change.message);
        EXPECT_EQ(keys.key(), "Mem0ry");
        EXPECT_EQ(storedPreferences(), "");

        store.failure = Status::ok;
        // Setting the same key again has to reach the store, though memory already holds it,
        // because the first attempt was not saved.
        EXPECT_TRUE(keys.setKey("Mem0ry").saved);
        EXPECT_TRUE(keys.notice().empty());
        store.secrets.clear();
    }
}

TEST_F(PairingKeyStoreTest, AStoreThatCannotBeReadIsAskedAgainAtTheNextUse)
{
    store.secrets[PairingKeyStore::account] = "Stored1";
    store.failure = Status::locked;
    PairingKeyStore keys(preferences, store);
    const std::string problem = "the pairing key could not be read from the test store (it is locked)";

    EXPECT_EQ(keys.key(), "");
    EXPECT_EQ(keys.readProblem(), problem);
    EXPECT_EQ(keys.takeNotice(), problem);
    EXPECT_EQ(keys.key(), "");
    EXPECT_EQ(keys.takeNotice(), "") << "the same word once";
    // Unlike a key that was read, a failed read is not cached, so both calls went to the store.
    // The notice is handed out once, while readProblem() stays until a read succeeds.
    EXPECT_EQ(store.reads, 2);

    store.failure = Status::ok;
    EXPECT_EQ(keys.key(), "Stored1");
    EXPECT_EQ(keys.readProblem(), "");
    EXPECT_EQ(keys.takeNotice(), "");
    EXPECT_EQ(keys.key(), "Stored1");
    // The third read succeeded and was cached, so the fourth call to key() adds none.
    EXPECT_EQ(store.reads, 3);
}

TEST_F(PairingKeyStoreTest, APlainKeyStaysWhereItIsUntilTheStoreTakesIt)
{
    storePreferences("{\"controlKey\": \"Old42\"}");
    store.failure = Status::locked;

    PairingKeyStore keys(preferences, store);
    EXPECT_EQ(keys.key(), "Old42");
    EXPECT_EQ(keys.notice(),
              "the pairing key from an older version could not be moved into the test store (it is "
              "locked); it is kept in REAPER's settings until it can be");
    // The field may be removed only after the store has taken the key; otherwise a locked store
    // would lose it at the end of the session.
    EXPECT_EQ(storedPreferences(), "{\"controlKey\": \"Old42\"}");

    store.failure = Status::ok;
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "Old42");
    EXPECT_EQ(stored(), "Old42");
    EXPECT_EQ(storedPreferences(), "{}");
}

TEST_F(PairingKeyStoreTest, ANewKeyReplacesAPlainKeyLeftInTheSettings)
{
    storePreferences("{\"host\": \"10.0.0.2\", \"controlKey\": \"Old42\"}");
    store.failure = Status::unavailable;
    PairingKeyStore keys(preferences, store);
    ASSERT_EQ(keys.key(), "Old42");

    keys.setKey("New43");

    EXPECT_EQ(keys.key(), "New43");
    // The old key leaves the settings even though the new one could not be saved; left there, it
    // would come back in the next session.
    EXPECT_EQ(storedPreferences(), "{\"host\": \"10.0.0.2\"}");
}

TEST_F(PairingKeyStoreTest, AKeyThatIsNotOneToThirtyTwoLettersOrDigitsIsRefused)
{
    PairingKeyStore keys(preferences, store);

    // A line break, a hyphen and one character too many. Each is refused before the store is
    // touched, hence no writes below.
    for (const std::string& bad : std::vector<std::string>{"a\nb", "a-b", std::string(33, 'x')})
    {
        const auto change = keys.setKey(bad);
        EXPECT_FALSE(change.saved) << bad;
        EXPECT_EQ(change.message, "invalid pairing key (1-32 letters or digits)") << bad;
    }
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(keys.setKey(std::string(32, 'x')).saved);
}

TEST_F(PairingKeyStoreTest, EndpointsTakeTheConsoleAddressFromControlHostElseHost)
{
    struct Case
    {
        const char* stored;
        std::string controlHost;
    };
    const std::vector<Case> cases{
        {"", "127.0.0.1"},
        {"not json", "127.0.0.1"},
        {"{\"host\": \"127.0.0.7\"}", "127.0.0.7"},
        {"{\"controlHost\": \"127.0.0.8\", \"host\": \"127.0.0.7\"}", "127.0.0.8"},
        {"{\"controlHost\": \"\", \"host\": \"127.0.0.7\"}", "127.0.0.7"},
        {"{\"controlHost\": \"\"}", "127.0.0.1"},
        {"{\"syncPort\": 1, \"controlPort\": 2, \"host\": \"\"}", "127.0.0.1"},
    };
    store.secrets[PairingKeyStore::account] = "Key1";
    for (const auto& test : cases)
    {
        storePreferences(test.stored);
        PairingKeyStore keys(preferences, store);
        const auto endpoints = readGma3Endpoints(preferences, keys);
        EXPECT_EQ(endpoints.controlHost, test.controlHost) << test.stored;
        // Stays at loopback even in the rows that store another host; that setting only feeds
        // controlHost.
        EXPECT_EQ(endpoints.host, "127.0.0.1");
        EXPECT_EQ(endpoints.syncPort, 9765);
        EXPECT_EQ(endpoints.controlPort, 9766);
        EXPECT_EQ(endpoints.controlKey, "Key1");
    }
}
} // namespace
} // namespace tvrn::sync
