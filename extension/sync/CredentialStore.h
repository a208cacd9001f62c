#pragma once
// The operating system's store for secrets (the Keychain on macOS, the Secret Service on Linux),
// behind one small interface. Every call returns within the store's time bound, so that a hung
// service never freezes REAPER's message thread.

#include <memory>
#include <string>

namespace tvrn::sync
{
class CredentialStore
{
public:
    enum class Status
    {
        ok,
        // Nothing is stored under the account.
        missing,
        locked,
        unavailable,
        timedOut
    };

    struct Result
    {
        Status status = Status::unavailable;
        // The secret read; empty for anything but a successful read.
        std::string secret;
        // Why the store could not be used, for the user: "it is locked", "it did not answer within
        // 2000 ms", "it is not available (...)"; empty on success and for a missing secret.
        std::string problem;
    };

    virtual ~CredentialStore() = default;

    // How the user knows the store: "the macOS Keychain", "the Secret Service".
    virtual std::string name() const = 0;
    virtual Result read(const std::string& account) = 0;
    // Replaces what is stored under the account.
    virtual Result write(const std::string& account, const std::string& secret) = 0;
    // Clearing an account that holds nothing is ok.
    virtual Result clear(const std::string& account) = 0;
};

// The system's store, each call bounded by timeoutMs.
std::unique_ptr<CredentialStore> makeSystemCredentialStore(int timeoutMs = 2000);
} // namespace tvrn::sync
