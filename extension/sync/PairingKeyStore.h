#pragma once
// The console's pairing key, kept in the operating system's credential store rather than in REAPER's
// settings. A plain value that an older version left in the global "GMA3Sync" preferences is moved
// into the store once. When the store cannot be used the key lives in memory until REAPER quits, and
// notice() says so. Message thread only: the preferences live in REAPER.

#include "model/PreferencesStore.h"
#include "sync/CredentialStore.h"

#include <string>

namespace tvrn::sync
{
class PairingKeyStore
{
public:
    // The account under which the key is stored.
    static constexpr const char* account = "grandMA3 pairing key";

    struct Change
    {
        // The key is in effect either way; false when it lives only in memory.
        bool saved = false;
        // For the user when something went wrong; empty otherwise.
        std::string message;
    };

    PairingKeyStore(const PreferencesStore& preferences, CredentialStore& store);

    // The key to use (empty: none). Reads the store, or moves an older plain value, on first use only.
    std::string key();
    // The last problem with the store, for the user; empty while there is none.
    const std::string& notice() const { return problem; }
    // A new key, trimmed; empty clears it. A key that is not 1-32 letters or digits is refused.
    Change setKey(const std::string& newKey);

private:
    void load();
    bool migratePlainKey();
    void removePlainKey() const;

    const PreferencesStore& preferences;
    CredentialStore& store;
    bool loaded = false;
    std::string current;
    std::string problem;
};
} // namespace tvrn::sync
