#pragma once
// The console's pairing key, kept in the operating system's credential store rather than in REAPER's
// settings. A plain value that an older version left in the global "GMA3Sync" preferences is moved
// into the store once. When the store cannot take a new key the key lives in memory until REAPER quits,
// and notice() says so; when it cannot be read, it is read again at the next use. Message thread only:
// the preferences live in REAPER.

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

    // The key to use (empty: none). Reads the store, or moves an older plain value, on first use, and
    // again at each use while the store could not be read.
    std::string key();
    // Why the last key() found no key although one may be stored: the store could not be read (it is
    // locked, not there, or did not answer). Empty when it was read.
    const std::string& readProblem() const { return unreadable; }
    // The last word about the store for the user (a problem, or an older key moved); empty while there
    // is none.
    const std::string& notice() const { return problem; }
    // The notice once: empty when there is none or it was taken before.
    std::string takeNotice();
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
    std::string unreadable;
    std::string taken;
};
} // namespace tvrn::sync
