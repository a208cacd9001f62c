#pragma once
// A D-Bus name on the session bus whose owner never answers: a hung Secret Service.

#include <string>

typedef struct _GDBusConnection GDBusConnection;

namespace tvrn::testing
{
class SilentBusName
{
public:
    // Owns the name on a connection of its own; throws std::runtime_error when it cannot.
    explicit SilentBusName(const std::string& name);
    ~SilentBusName();
    SilentBusName(const SilentBusName&) = delete;
    SilentBusName& operator=(const SilentBusName&) = delete;

private:
    GDBusConnection* connection = nullptr;
    unsigned filter = 0;
};
} // namespace tvrn::testing
