/*
 * Builds the endpoints of a sync operation by laying the stored console host over the struct's
 * defaults; the full read then adds the key and any reason it could not be read.
 */
#include "sync/Gma3Endpoints.h"

#include "model/LegacySchema.h"

namespace tvrn::sync
{
Gma3Endpoints readGma3Endpoints(const PreferencesStore& store, PairingKeyStore& keys)
{
    auto endpoints = readGma3EndpointsWithoutKey(store);
    endpoints.controlKey = keys.key();
    // Asked for after the key, so that it covers a read made by key().
    endpoints.keyProblem = keys.readProblem();
    return endpoints;
}

Gma3Endpoints readGma3EndpointsWithoutKey(const PreferencesStore& store)
{
    Gma3Endpoints endpoints;
    const auto values = store.getPersistentPreferenceValues("GMA3Sync");
    if (!values)
        return endpoints;
    // The first name with text wins: an empty "controlHost" falls through to "host". If both are
    // empty, the default host stays.
    for (const char* name : {"controlHost", "host"})
    {
        if (auto host = legacy::stringProperty(*values, name); !host.empty())
        {
            endpoints.controlHost = std::move(host);
            break;
        }
    }
    return endpoints;
}
} // namespace tvrn::sync
