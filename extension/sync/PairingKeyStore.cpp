#include "sync/PairingKeyStore.h"

#include "model/LegacySchema.h"
#include "sync/Gma3ControlClient.h"

#include <juce_core/juce_core.h>

namespace tvrn::sync
{
namespace
{
constexpr const char* preferenceObject = "GMA3Sync";
constexpr const char* plainKeyName = "controlKey";
} // namespace

PairingKeyStore::PairingKeyStore(const PreferencesStore& preferenceStore, CredentialStore& credentialStore)
    : preferences(preferenceStore), store(credentialStore)
{
}

std::string PairingKeyStore::key()
{
    if (!loaded)
        load();
    return current;
}

std::string PairingKeyStore::takeNotice()
{
    if (problem.empty() || problem == taken)
        return {};
    taken = problem;
    return problem;
}

PairingKeyStore::Change PairingKeyStore::setKey(const std::string& newKey)
{
    const std::string key = trimmedPairingKey(newKey);
    if (!key.empty() && !isValidPairingKey(key))
        return {false, "invalid pairing key (1-32 letters or digits)"};

    const auto result = key.empty() ? store.clear(account) : store.write(account, key);
    loaded = true;
    current = key;
    unreadable.clear();
    // The user's key replaces whatever an older version left in the settings.
    removePlainKey();
    if (result.status == CredentialStore::Status::ok)
    {
        problem.clear();
        return {true, {}};
    }
    problem = "the pairing key could not be saved in " + store.name() + " (" + result.problem +
              "); it is kept until REAPER quits";
    return {false, problem};
}

void PairingKeyStore::load()
{
    if (migratePlainKey())
    {
        loaded = true;
        unreadable.clear();
        return;
    }
    const auto result = store.read(account);
    current = result.status == CredentialStore::Status::ok ? result.secret : std::string();
    if (result.status == CredentialStore::Status::ok || result.status == CredentialStore::Status::missing)
    {
        loaded = true;
        unreadable.clear();
        // A word about the store that is over now may be said again when it comes back.
        problem.clear();
        taken.clear();
        return;
    }
    // Not taken as "no key": the next use asks the store again.
    unreadable = "the pairing key could not be read from " + store.name() + " (" + result.problem + ")";
    problem = unreadable;
}

// True when the settings held a plain key: it is then the key in use, moved into the store when the
// store takes it, and left where it is (not lost) when it does not.
bool PairingKeyStore::migratePlainKey()
{
    const auto values = preferences.getPersistentPreferenceValues(preferenceObject);
    const std::string plain =
        values ? trimmedPairingKey(legacy::stringProperty(*values, plainKeyName)) : std::string();
    if (plain.empty())
        return false;
    current = plain;
    const auto result = store.write(account, plain);
    if (result.status != CredentialStore::Status::ok)
    {
        problem = "the pairing key from an older version could not be moved into " + store.name() + " (" +
                  result.problem + "); it is kept in REAPER's settings until it can be";
        return true;
    }
    problem = "the pairing key from an older version was moved from REAPER's settings into " + store.name();
    removePlainKey();
    return true;
}

void PairingKeyStore::removePlainKey() const
{
    const auto values = preferences.getPersistentPreferenceValues(preferenceObject);
    if (!values || !values->getDynamicObject()->hasProperty(plainKeyName))
        return;
    auto kept = std::make_unique<juce::DynamicObject>();
    for (const auto& property : values->getDynamicObject()->getProperties())
        if (property.name.toString() != plainKeyName)
            kept->setProperty(property.name, property.value);
    preferences.replacePersistentPreferenceValues(preferenceObject, juce::var(kept.release()));
}
} // namespace tvrn::sync
