#pragma once
// The credential store on Linux: the freedesktop Secret Service (gnome-keyring, KWallet) through
// libsecret, in the default collection ("login"), under a schema of our own.

#include "sync/CredentialStore.h"

#include <string>

namespace tvrn::sync
{
class SecretServiceCredentialStore final : public CredentialStore
{
public:
    // libsecret finds the service under "org.freedesktop.secrets", or under the name that the
    // environment's SECRET_SERVICE_BUS_NAME gives.
    explicit SecretServiceCredentialStore(int timeoutMs);

    std::string name() const override;
    Result read(const std::string& account) override;
    Result write(const std::string& account, const std::string& secret) override;
    Result clear(const std::string& account) override;

private:
    int timeoutMs;
};
} // namespace tvrn::sync
