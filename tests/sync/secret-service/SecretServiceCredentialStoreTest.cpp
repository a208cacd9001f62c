/*
 * Runs the credential store against a real Secret Service, first alone and then beneath
 * PairingKeyStore and a whole operation. Failures are provoked from outside the store: by locking
 * the default collection, or by pointing libsecret at a bus name that nobody owns or whose owner
 * stays silent. Secrets live in the service and outlast the store objects, so a second object
 * shows what was really saved. Locking is not undone here, so a test that writes needs a keyring
 * that is unlocked when it begins.
 */
#include "sync/SecretServiceCredentialStore.h"

#include "SilentBusName.h"
#include "fakes/FakeConsolePlugin.h"
#include "sim/SimReaper.h"
#include "support/LogCapture.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/PairingKeyStore.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::sync
{
namespace
{
using Status = CredentialStore::Status;

constexpr const char* section = "ZOLV_Tavrin_Preferences";
// Long enough that a slow but working service is not taken for a hung one. Tests of the time limit
// itself pass a shorter bound.
constexpr int generousBoundMs = 10000;

SecretServiceCredentialStore privateStore()
{
    return SecretServiceCredentialStore(generousBoundMs);
}

// libsecret looks for the service under this name while it is set.
class ServiceName
{
public:
    // The variable belongs to the whole process and is removed at the end of the scope, not set
    // back to an earlier value, so these objects must not be nested.
    explicit ServiceName(const char* name) { ::setenv("SECRET_SERVICE_BUS_NAME", name, 1); }
    ~ServiceName() { ::unsetenv("SECRET_SERVICE_BUS_NAME"); }
    ServiceName(const ServiceName&) = delete;
    ServiceName& operator=(const ServiceName&) = delete;
};

// All three calls are made, in the order read, write, clear, before the first result is checked.
// With a silent service the helper therefore takes about three times the bound.
void expectEveryCallFails(CredentialStore& store, Status status, const std::string& problem)
{
    for (const auto& result :
         {store.read(PairingKeyStore::account), store.write(PairingKeyStore::account, "x"),
          store.clear(PairingKeyStore::account)})
    {
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.problem, problem);
    }
}

// Uses libsecret directly, since the credential store offers no way to lock. It returns void
// because the fatal assertions require that.
void lockDefaultCollection()
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    ASSERT_NE(service, nullptr) << (error != nullptr ? error->message : "");
    SecretCollection* collection = secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &error);
    ASSERT_NE(collection, nullptr) << (error != nullptr ? error->message : "");
    GList* objects = g_list_append(nullptr, collection);
    const gint locked = secret_service_lock_sync(service, objects, nullptr, nullptr, &error);
    // Frees only the list; the collection in it is a separate reference and is released on the
    // next line. The result is asserted last, so a failed lock does not leak these objects.
    g_list_free(objects);
    g_object_unref(collection);
    g_object_unref(service);
    ASSERT_EQ(locked, 1) << (error != nullptr ? error->message : "");
}

TEST(SecretServiceCredentialStore, SetsReadsReplacesAndClearsASecretPerAccount)
{
    auto store = privateStore();

    EXPECT_EQ(store.read("pairing").status, Status::missing);
    EXPECT_EQ(store.write("pairing", "First1").status, Status::ok);
    EXPECT_EQ(store.write("other", "Other2").status, Status::ok);
    const auto first = store.read("pairing");
    EXPECT_EQ(first.status, Status::ok);
    EXPECT_EQ(first.secret, "First1");
    EXPECT_TRUE(first.problem.empty());

    EXPECT_EQ(store.write("pairing", "Second2").status, Status::ok);
    EXPECT_EQ(store.read("pairing").secret, "Second2");
    // A new store object finds the replaced secret too, so it comes from the service and not from
    // memory in the first object.
    EXPECT_EQ(privateStore().read("pairing").secret, "Second2");

    EXPECT_EQ(store.clear("pairing").status, Status::ok);
    EXPECT_EQ(store.read("pairing").status, Status::missing);
    // Clearing an account that has no secret is a success, not a missing entry.
    EXPECT_EQ(store.clear("pairing").status, Status::ok);
    EXPECT_EQ(store.read("other").secret, "Other2");
}

class PairingKeyOverSecretService : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    PreferencesStore preferences{api};

    void storePreferences(const std::string& json)
    {
        sim.globalExtState().set(section, "GMA3Sync", json, true);
    }
    // Returns an empty string when nothing is stored, which differs from the "{}" left behind by
    // an emptied object.
    std::string storedPreferences() { return sim.globalExtState().get(section, "GMA3Sync").value_or(""); }
};

TEST_F(PairingKeyOverSecretService, APlainKeyFromAnOlderVersionMovesIntoTheKeyringOnce)
{
    auto store = privateStore();
    storePreferences("{\"controlHost\": \"127.0.0.5\", \"controlKey\": \"Old42\"}");

    // Asking for the key is what triggers the move. The checks after it show both halves: the key
    // is in the keyring, and only controlKey has gone from the preferences.
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "Old42");
    EXPECT_EQ(store.read(PairingKeyStore::account).secret, "Old42");
    EXPECT_EQ(storedPreferences(), "{\"controlHost\": \"127.0.0.5\"}");

    // Changes the keyring behind PairingKeyStore's back. If the old key were moved a second time
    // after the restart, "Old42" would come back in place of "Changed7".
    ASSERT_EQ(store.write(PairingKeyStore::account, "Changed7").status, Status::ok);
    sim.globalExtState().restart();
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "Changed7");
    EXPECT_EQ(storedPreferences(), "{\"controlHost\": \"127.0.0.5\"}");
}

TEST_F(PairingKeyOverSecretService, TheKeyIsSetReplacedAndClearedThroughTheKeyring)
{
    auto store = privateStore();
    PairingKeyStore keys(preferences, store);

    EXPECT_TRUE(keys.setKey("Abc123").saved);
    // Each check builds a new PairingKeyStore, so the key has to come from the keyring and not
    // from the memory of the object that set it.
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "Abc123");
    EXPECT_TRUE(keys.setKey("Def456").saved);
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "Def456");
    // Setting an empty key clears the stored one and counts as saved.
    EXPECT_TRUE(keys.setKey("").saved);
    EXPECT_EQ(PairingKeyStore(preferences, store).key(), "");
    EXPECT_EQ(storedPreferences(), "");
}

TEST_F(PairingKeyOverSecretService, ALockedKeyringIsReportedAndTheKeyStaysInMemory)
{
    auto store = privateStore();
    // Has to happen before the lock, so that there is a key which the locked keyring then
    // withholds.
    ASSERT_EQ(store.write(PairingKeyStore::account, "Before1").status, Status::ok);
    lockDefaultCollection();

    expectEveryCallFails(store, Status::locked, "it is locked");

    PairingKeyStore keys(preferences, store);
    // An empty key alone could also mean that none was ever set; the notice tells the two apart.
    EXPECT_EQ(keys.key(), "");
    EXPECT_EQ(keys.notice(), "the pairing key could not be read from the Secret Service (it is locked)");
    const auto change = keys.setKey("During2");
    EXPECT_FALSE(change.saved);
    EXPECT_EQ(change.message, "the pairing key could not be saved in the Secret Service (it is locked); it "
                              "is kept until REAPER quits");
    // The key is usable although it was not saved, but only through this object, which holds it in
    // memory.
    EXPECT_EQ(keys.key(), "During2");
}

TEST_F(PairingKeyOverSecretService, AnAbsentServiceIsUnavailable)
{
    const ServiceName absent("org.zolv.tavrin.test.Absent");
    SecretServiceCredentialStore store(generousBoundMs);

    const auto result = store.read(PairingKeyStore::account);

    EXPECT_EQ(result.status, Status::unavailable);
    // Only the beginning is compared, because the text after the colon depends on the system. A
    // result of 0 from rfind with position 0 means that the message starts with this text.
    EXPECT_EQ(result.problem.rfind("it is not available: ", 0), 0u) << result.problem;
    PairingKeyStore keys(preferences, store);
    EXPECT_FALSE(keys.setKey("Abc123").saved);
    EXPECT_EQ(keys.key(), "Abc123");
}

TEST_F(PairingKeyOverSecretService, AHungServiceIsGivenUpAtTheBound)
{
    // The name has an owner that does not answer, so a call gets no quick error as with an absent
    // name and has to run into the 300 ms bound.
    const testing::SilentBusName silent("org.zolv.tavrin.test.Hung");
    const ServiceName hung("org.zolv.tavrin.test.Hung");
    SecretServiceCredentialStore store(300);

    expectEveryCallFails(store, Status::timedOut, "it did not answer within 300 ms");

    PairingKeyStore keys(preferences, store);
    const auto change = keys.setKey("Abc123");
    EXPECT_EQ(change.message,
              "the pairing key could not be saved in the Secret Service (it did not answer within "
              "300 ms); it is kept until REAPER quits");
    EXPECT_EQ(keys.key(), "Abc123");
}
// An operation that needs the pairing key while the keyring cannot be read fails with the keyring's
// own reason, never as a key nobody entered; once the keyring is back the next operation finds the key.
// The key itself appears in no message and no log line.
TEST_F(PairingKeyOverSecretService, AnOperationNamesTheStoresStateAndFindsTheKeyOnceItIsBack)
{
    const std::string key = "Distinct7Key9";
    SecretServiceCredentialStore store(1000);
    ASSERT_EQ(store.write(PairingKeyStore::account, key).status, Status::ok);
    fakes::FakeConsolePlugin console({"127.0.0.1", 0, key});
    testing::LogCapture log;
    std::vector<std::string> messages;
    std::atomic<bool> cancel{false};
    // Goes the way of one operation: guarded runs the work, which reads the endpoints and the key
    // through the source and then sends REFRESH. The messages are collected so that all of them
    // can be searched for the key at the end.
    const auto refreshWith = [&](PairingKeyStore& keys)
    {
        const EndpointSource source{keys, [&console](Gma3Endpoints& endpoints)
                                    { endpoints.controlPort = console.port(); }};
        const auto outcome = guarded(source,
                                     [&]
                                     {
                                         SyncOutcome result;
                                         const auto refreshed =
                                             controlClientFor(source.read(api), cancel).refresh();
                                         result.ok = refreshed.ok;
                                         result.message = refreshed.error;
                                         return result;
                                     });
        messages.push_back(outcome.message);
        return outcome;
    };
    const std::string needsKey =
        "the console needs the pairing key, and the pairing key could not be read from "
        "the Secret Service ";

    // The same object is used for the stopped, the hung and the recovered service, so a failed
    // read must not be remembered as the final answer.
    PairingKeyStore keys(preferences, store);
    {
        const ServiceName stopped("org.zolv.tavrin.test.Stopped");
        const auto outcome = refreshWith(keys);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message.rfind(needsKey + "(it is not available: ", 0), 0u) << outcome.message;
    }
    {
        const testing::SilentBusName silent("org.zolv.tavrin.test.Hung");
        const ServiceName hung("org.zolv.tavrin.test.Hung");
        const auto outcome = refreshWith(keys);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, needsKey + "(it did not answer within 1000 ms)");
    }
    // Both substitute names are out of scope here, so libsecret reaches the real service again and
    // the key written at the start is found.
    EXPECT_TRUE(refreshWith(keys).ok) << messages.back();
    EXPECT_EQ(console.lines().back(), "REFRESH KEY=" + key);

    lockDefaultCollection();
    // A new object is needed because the first one has already read the key, and the lock has to
    // be met by a fresh read.
    PairingKeyStore afterRestart(preferences, store);
    const auto locked = refreshWith(afterRestart);
    EXPECT_FALSE(locked.ok);
    EXPECT_EQ(locked.message, needsKey + "(it is locked)");

    for (const auto& message : messages)
        EXPECT_EQ(message.find(key), std::string::npos) << message;
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find(key), std::string::npos) << line;
    // Each problem reached the log once, when it arose.
    EXPECT_EQ(log.lines().size(), 3u);
}

// A key that an older version kept in REAPER's settings is moved into the keyring; the log and the
// first operation's result say so, later operations do not.
TEST_F(PairingKeyOverSecretService, TheMovedKeysNoticeComesOnce)
{
    auto store = privateStore();
    storePreferences("{\"controlKey\": \"Legacy5Key\"}");
    PairingKeyStore keys(preferences, store);
    // No function fills in ports, as nothing connects to a peer here; only the reading of the key
    // matters.
    const EndpointSource source{keys, {}};
    testing::LogCapture log;
    const auto operation = [&]
    {
        return guarded(source,
                       [&]
                       {
                           // Reading the endpoints asks for the key, which moves it into the
                           // keyring and leaves a notice behind.
                           source.read(api);
                           SyncOutcome result;
                           result.ok = true;
                           result.message = "pulled";
                           return result;
                       });
    };
    const std::string notice =
        "the pairing key from an older version was moved from REAPER's settings into the Secret Service";

    // The notice is appended to the operation's own message after "; ". Handing it out uses it up,
    // so the second operation returns the plain message.
    EXPECT_EQ(operation().message, "pulled; " + notice);
    EXPECT_EQ(operation().message, "pulled");
    EXPECT_EQ(log.lines(), std::vector<std::string>{notice});
    EXPECT_EQ(store.read(PairingKeyStore::account).secret, "Legacy5Key");
    // The key was the only property, so an empty object remains and not an empty string.
    EXPECT_EQ(storedPreferences(), "{}");
}
} // namespace
} // namespace tvrn::sync
