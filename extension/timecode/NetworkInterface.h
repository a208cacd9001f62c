#pragma once

#include <string>
#include <vector>

struct ifaddrs;

namespace tvrn
{
// One active IPv4 address of the machine.
struct NetworkInterface
{
    std::string name;
    std::string address;
    // Empty when the system gives none.
    std::string broadcastAddress;
    // The one bits of the netmask; 0 without a netmask.
    int prefixLength = 0;

    bool operator==(const NetworkInterface&) const = default;
};

// The entries of a getifaddrs list that are IPv4, up and not loopback, in the list's order;
// one per address.
std::vector<NetworkInterface> interfacesFrom(const ifaddrs* list);

// The machine's active IPv4 interfaces; empty when the system list cannot be read.
std::vector<NetworkInterface> systemInterfaces();
} // namespace tvrn
