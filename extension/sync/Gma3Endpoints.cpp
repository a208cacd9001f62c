#include "sync/Gma3Endpoints.h"

#include "model/LegacySchema.h"

namespace tvrn::sync
{
Gma3Endpoints readGma3Endpoints(const PreferencesStore& store, PairingKeyStore& keys)
{
    Gma3Endpoints endpoints;
    endpoints.controlKey = keys.key();
    endpoints.keyProblem = keys.readProblem();
    const auto values = store.getPersistentPreferenceValues("GMA3Sync");
    if (!values)
        return endpoints;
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
