/*
 * Stores, fetches and deletes one secret per account as a generic password in the macOS Keychain.
 * The public methods copy their arguments into a lambda and hand it to bounded(), which runs
 * readNow(), writeNow() or clearNow() on another thread and waits for its Result up to the time
 * limit. Those functions start from itemQuery(), forbid user interaction on the query, and turn
 * the final OSStatus into a Result through fromStatus(). Calls share no state with each other, and
 * CfPtr releases the Core Foundation objects on every path out.
 */
#include "sync/KeychainCredentialStore.h"

#include <CoreFoundation/CoreFoundation.h>
#include <Security/Security.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace tvrn::sync
{
namespace
{
using Status = CredentialStore::Status;
using Result = CredentialStore::Result;

constexpr const char* serviceName = "com.zolv.tavrin";

struct CfRelease
{
    void operator()(CFTypeRef ref) const
    {
        if (ref != nullptr)
            CFRelease(ref);
    }
};
// The Core Foundation reference types are pointers already, so the pointee is taken for unique_ptr
// to hold the same type again. Wrap only references that are owned, as the Create and Copy
// functions return them; a borrowed one would be released once too often.
template <typename Ref> using CfPtr = std::unique_ptr<std::remove_pointer_t<Ref>, CfRelease>;

CfPtr<CFStringRef> cfString(const std::string& text)
{
    // The text must be valid UTF-8, because the creation gives null for bytes it cannot decode.
    return CfPtr<CFStringRef>(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                                      static_cast<CFIndex>(text.size()),
                                                      kCFStringEncodingUTF8, false));
}

CfPtr<CFMutableDictionaryRef> newDictionary()
{
    // These callbacks make the dictionary retain its keys and values, which lets callers pass
    // temporaries that are released right after the set. The capacity of 0 sets no limit.
    return CfPtr<CFMutableDictionaryRef>(CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                                   &kCFTypeDictionaryValueCallBacks));
}

// Service and account together name a single item, so reading, updating, adding and deleting with
// the same account all meet the same one.
CfPtr<CFMutableDictionaryRef> itemQuery(const std::string& account)
{
    auto query = newDictionary();
    CFDictionarySetValue(query.get(), kSecClass, kSecClassGenericPassword);
    CFDictionarySetValue(query.get(), kSecAttrService, cfString(serviceName).get());
    CFDictionarySetValue(query.get(), kSecAttrAccount, cfString(account).get());
    return query;
}

// A locked Keychain must fail at once (errSecInteractionNotAllowed) instead of asking for the
// password from inside a REAPER callback.
void withoutUserInterface(CFMutableDictionaryRef query)
{
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
    CFDictionarySetValue(query, kSecUseAuthenticationUI, kSecUseAuthenticationUIFail);
#pragma clang diagnostic pop
}

std::string describe(OSStatus status)
{
    const CfPtr<CFStringRef> text(SecCopyErrorMessageString(status, nullptr));
    char buffer[512] = {};
    // Without a system text, or with one that does not fit the buffer, the bare number is given,
    // such as "error -50".
    if (text && CFStringGetCString(text.get(), buffer, sizeof buffer, kCFStringEncodingUTF8))
        return buffer;
    return "error " + std::to_string(status);
}

// The problem text is a fragment without a subject, since callers set it in brackets after naming
// the store.
Result fromStatus(OSStatus status)
{
    switch (status)
    {
    case errSecSuccess:
        return {Status::ok, {}, {}};
    case errSecItemNotFound:
        return {Status::missing, {}, {}};
    // The first of these is what a query barred from user interaction gets where a dialog would be
    // needed.
    case errSecInteractionNotAllowed:
    case errSecAuthFailed:
        return {Status::locked, {}, "it is locked"};
    default:
        return {Status::unavailable, {}, "it is not available: " + describe(status)};
    }
}

Result readNow(const std::string& account)
{
    auto query = itemQuery(account);
    withoutUserInterface(query.get());
    CFDictionarySetValue(query.get(), kSecReturnData, kCFBooleanTrue);
    // A single match makes the answer one data object instead of an array.
    CFDictionarySetValue(query.get(), kSecMatchLimit, kSecMatchLimitOne);
    CFTypeRef found = nullptr;
    const OSStatus status = SecItemCopyMatching(query.get(), &found);
    // Ownership is taken before the checks, so that the early return releases the object too.
    const CfPtr<CFTypeRef> holder(found);
    // A success without usable data becomes errSecDecode, which fromStatus() reports as
    // unavailable; otherwise it would look like an empty secret.
    if (status != errSecSuccess || found == nullptr || CFGetTypeID(found) != CFDataGetTypeID())
        return fromStatus(status == errSecSuccess ? errSecDecode : status);
    const auto data = static_cast<CFDataRef>(found);
    return {Status::ok,
            std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
                        static_cast<std::size_t>(CFDataGetLength(data))),
            {}};
}

Result writeNow(const std::string& account, const std::string& secret)
{
    const CfPtr<CFDataRef> value(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(secret.data()),
                                              static_cast<CFIndex>(secret.size())));
    auto query = itemQuery(account);
    withoutUserInterface(query.get());
    auto changes = newDictionary();
    CFDictionarySetValue(changes.get(), kSecValueData, value.get());
    // The update goes first because adding an item that exists fails as a duplicate. Only when
    // nothing is there to update is a new item added.
    OSStatus status = SecItemUpdate(query.get(), changes.get());
    if (status == errSecItemNotFound)
    {
        auto item = itemQuery(account);
        CFDictionarySetValue(item.get(), kSecValueData, value.get());
        // The label is set on creation alone; a later update changes nothing but the secret.
        CFDictionarySetValue(item.get(), kSecAttrLabel, cfString("Tavrin: " + account).get());
        status = SecItemAdd(item.get(), nullptr);
    }
    return fromStatus(status);
}

Result clearNow(const std::string& account)
{
    auto query = itemQuery(account);
    withoutUserInterface(query.get());
    const OSStatus status = SecItemDelete(query.get());
    // Deleting an item that is not there counts as done, so clearing twice succeeds both times.
    return fromStatus(status == errSecItemNotFound ? errSecSuccess : status);
}

// The Keychain has no cancellation: the call runs on a thread of its own, and past the bound it is
// left to finish there, holding nothing but its own copies.
Result bounded(int timeoutMs, std::function<Result()> call)
{
    // Owned jointly by the waiting caller and the thread, so it outlives whichever of them ends
    // first.
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<Result> result;
    };
    auto shared = std::make_shared<Shared>();
    std::thread(
        [shared, work = std::move(call)]
        {
            // The call runs without the lock; the caller needs the mutex back to return from its
            // wait when the time is up.
            Result result = work();
            {
                const std::lock_guard lock(shared->mutex);
                shared->result = std::move(result);
            }
            shared->done.notify_one();
        })
        .detach();
    std::unique_lock lock(shared->mutex);
    // The predicate covers a result stored before the wait began as well as spurious wake-ups. A
    // timeout leaves open whether a write or delete still takes effect.
    if (!shared->done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&shared] { return shared->result.has_value(); }))
        return {Status::timedOut, {}, "it did not answer within " + std::to_string(timeoutMs) + " ms"};
    return *shared->result;
}
} // namespace

KeychainCredentialStore::KeychainCredentialStore(int boundMs) : timeoutMs(boundMs) {}

std::string KeychainCredentialStore::name() const
{
    return "the macOS Keychain";
}

CredentialStore::Result KeychainCredentialStore::read(const std::string& account)
{
    return bounded(timeoutMs, [account] { return readNow(account); });
}

CredentialStore::Result KeychainCredentialStore::write(const std::string& account, const std::string& secret)
{
    // Captured by value, as the thread may still use both strings after the caller's own are gone.
    return bounded(timeoutMs, [account, secret] { return writeNow(account, secret); });
}

CredentialStore::Result KeychainCredentialStore::clear(const std::string& account)
{
    return bounded(timeoutMs, [account] { return clearNow(account); });
}

std::unique_ptr<CredentialStore> makeSystemCredentialStore(int timeoutMs)
{
    return std::make_unique<KeychainCredentialStore>(timeoutMs);
}
} // namespace tvrn::sync
