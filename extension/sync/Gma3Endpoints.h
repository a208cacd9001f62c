#pragma once
// Where one sync operation finds the Tavrin app and the console plug-in, and the pairing key to use.

#include "model/PreferencesStore.h"
#include "sync/PairingKeyStore.h"

#include <string>

namespace tvrn::sync
{
struct Gma3Endpoints
{
    // The Tavrin app always runs on this machine.
    std::string host = "127.0.0.1";
    int syncPort = 9765;
    std::string controlHost = "127.0.0.1";
    int controlPort = 9766;
    std::string controlKey;
    // Why there is no key although one may be stored: the credential store could not be read.
    std::string keyProblem;
};

// The console's address from the global preference object "GMA3Sync" ("controlHost", else "host"),
// the key from the pairing-key store. Reads REAPER: message thread only.
Gma3Endpoints readGma3Endpoints(const PreferencesStore& store, PairingKeyStore& keys);
// The endpoints without the key, for callers that must not wait for the credential store (its first
// read can take seconds). Message thread only.
Gma3Endpoints readGma3EndpointsWithoutKey(const PreferencesStore& store);
} // namespace tvrn::sync
