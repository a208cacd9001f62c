/*
 * Keeps one secret per account in the Secret Service through libsecret, with a time limit on each
 * operation. Read, write and clear each build a Session of their own, which starts the countdown,
 * connects and makes sure that the default collection is unlocked; then they make one libsecret
 * call with the session's token and error slot. Afterwards the session turns an expired token or a
 * filled error into the Result. Nothing but the time limit is kept between operations.
 */
#include "sync/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace tvrn::sync
{
namespace
{
using Status = CredentialStore::Status;
using Result = CredentialStore::Result;

const SecretSchema& credentialSchema()
{
    // The entry with the null name ends the attribute list. Static, so that the address handed to
    // libsecret stays valid between calls.
    static const SecretSchema schema{
        "com.zolv.tavrin.Credential",
        SECRET_SCHEMA_NONE,
        {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    return schema;
}

// libsecret's synchronous calls run a main loop of their own, so no timer of ours can reach them:
// a thread cancels the operation's GCancellable once its time is up. A hung service otherwise
// holds a call for D-Bus's 25 s.
class Deadline
{
public:
    explicit Deadline(int timeoutMs)
        : cancellable(g_cancellable_new()), watcher([this, timeoutMs] { watch(timeoutMs); })
    {
    }

    // The flag is set under the lock so that the watcher cannot miss it between its check and its
    // wait. The join comes before the unref because the watcher may still be cancelling the
    // object.
    ~Deadline()
    {
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        wake.notify_one();
        watcher.join();
        g_object_unref(cancellable);
    }

    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* token() const { return cancellable; }
    bool expired() const { return g_cancellable_is_cancelled(cancellable); }

private:
    void watch(int timeoutMs)
    {
        std::unique_lock lock(mutex);
        // wait_for gives back the value of finished, so a spurious wake-up does not cancel; only a
        // wait that runs out with the flag still false does.
        if (!wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished; }))
            g_cancellable_cancel(cancellable);
    }

    std::mutex mutex;
    std::condition_variable wake;
    bool finished = false;
    GCancellable* cancellable;
    // Declared last because its thread starts during construction and uses the members above it.
    std::thread watcher;
};

struct ErrorHolder
{
    GError* error = nullptr;
    ~ErrorHolder()
    {
        if (error != nullptr)
            g_error_free(error);
    }
};

template <typename T> struct ObjectHolder
{
    T* object = nullptr;
    ~ObjectHolder()
    {
        if (object != nullptr)
            g_object_unref(object);
    }
};

struct Attributes
{
    explicit Attributes(const std::string& account)
        : table(secret_attributes_build(&credentialSchema(), "account", account.c_str(), nullptr))
    {
    }
    ~Attributes() { g_hash_table_unref(table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* table;
};

class Session
{
public:
    // The one deadline covers connecting, the collection lookup and the operation that follows:
    // with a limit of 3000 ms and 2000 spent in open, 1000 are left.
    explicit Session(int timeoutMs) : boundMs(timeoutMs), deadline(timeoutMs) {}

    // The service with its default collection unlocked, or the failure.
    std::optional<Result> open()
    {
        service.object = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_NONE,
                                                  deadline.token(), &error.error);
        if (service.object == nullptr)
            return failure();
        ObjectHolder<SecretCollection> collection;
        collection.object =
            secret_collection_for_alias_sync(service.object, SECRET_COLLECTION_DEFAULT,
                                             SECRET_COLLECTION_NONE, deadline.token(), &error.error);
        // No collection and no error means that the default alias points to nothing, which
        // failure() would report without a reason.
        if (collection.object == nullptr)
            return error.error != nullptr ? failure()
                                          : Result{Status::unavailable, {}, "it has no default keyring"};
        // Anything done in a locked collection would ask for the password, and nobody can answer.
        if (secret_collection_get_locked(collection.object))
            return Result{Status::locked, {}, "it is locked"};
        return std::nullopt;
    }

    Result failure() const
    {
        // Checked first, because a cancelled call also leaves an error, and that would turn a
        // timeout into unavailable.
        if (deadline.expired())
            return {Status::timedOut, {}, "it did not answer within " + std::to_string(boundMs) + " ms"};
        const std::string reason = error.error != nullptr ? error.error->message : "no reason given";
        return {Status::unavailable, {}, "it is not available: " + reason};
    }

    SecretService* secrets() const { return service.object; }
    GCancellable* token() const { return deadline.token(); }
    GError** errorOut() { return &error.error; }
    bool failed() const { return error.error != nullptr || deadline.expired(); }

private:
    int boundMs;
    Deadline deadline;
    // One slot serves the calls in turn. GLib wants it null before each call, which holds because
    // open returns at the first failure.
    ErrorHolder error;
    ObjectHolder<SecretService> service;
};
} // namespace

SecretServiceCredentialStore::SecretServiceCredentialStore(int boundMs) : timeoutMs(boundMs) {}

std::string SecretServiceCredentialStore::name() const
{
    return "the Secret Service";
}

CredentialStore::Result SecretServiceCredentialStore::read(const std::string& account)
{
    Session session(timeoutMs);
    if (auto problem = session.open())
        return *problem;
    const Attributes attributes(account);
    SecretValue* value = secret_service_lookup_sync(session.secrets(), &credentialSchema(), attributes.table,
                                                    session.token(), session.errorOut());
    // A null value alone may be a missing entry or a failure, so failure is ruled out first. The
    // time can also run out just after a value arrived; the value is released then and the result
    // is still timedOut.
    if (session.failed())
    {
        if (value != nullptr)
            secret_value_unref(value);
        return session.failure();
    }
    if (value == nullptr)
        return {Status::missing, {}, {}};
    // The text belongs to the value, so it is copied into the result before the unref.
    const gchar* text = secret_value_get_text(value);
    Result result{Status::ok, text != nullptr ? text : "", {}};
    secret_value_unref(value);
    return result;
}

CredentialStore::Result SecretServiceCredentialStore::write(const std::string& account,
                                                            const std::string& secret)
{
    Session session(timeoutMs);
    if (auto problem = session.open())
        return *problem;
    const Attributes attributes(account);
    // The content type matters to read: secret_value_get_text gives null for anything but
    // text/plain.
    SecretValue* value = secret_value_new(secret.c_str(), static_cast<gssize>(secret.size()), "text/plain");
    // An item with the same account attribute is replaced, not doubled.
    const bool stored = secret_service_store_sync(session.secrets(), &credentialSchema(), attributes.table,
                                                  SECRET_COLLECTION_DEFAULT, ("Tavrin: " + account).c_str(),
                                                  value, session.token(), session.errorOut());
    secret_value_unref(value);
    if (!stored || session.failed())
        return session.failure();
    return {Status::ok, {}, {}};
}

CredentialStore::Result SecretServiceCredentialStore::clear(const std::string& account)
{
    Session session(timeoutMs);
    if (auto problem = session.open())
        return *problem;
    const Attributes attributes(account);
    // False without an error only says that there was nothing to remove.
    secret_service_clear_sync(session.secrets(), &credentialSchema(), attributes.table, session.token(),
                              session.errorOut());
    if (session.failed())
        return session.failure();
    return {Status::ok, {}, {}};
}

std::unique_ptr<CredentialStore> makeSystemCredentialStore(int timeoutMs)
{
    return std::make_unique<SecretServiceCredentialStore>(timeoutMs);
}
} // namespace tvrn::sync
