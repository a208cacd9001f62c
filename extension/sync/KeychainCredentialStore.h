#pragma once
// The credential store on macOS: generic passwords in the user's Keychain under the service
// "com.zolv.tavrin". Built only on macOS.

#include "sync/CredentialStore.h"

#include <string>

namespace tvrn::sync
{
class KeychainCredentialStore final : public CredentialStore
{
public:
    explicit KeychainCredentialStore(int timeoutMs);

    std::string name() const override;
    Result read(const std::string& account) override;
    Result write(const std::string& account, const std::string& secret) override;
    Result clear(const std::string& account) override;

private:
    int timeoutMs;
};
} // namespace tvrn::sync
