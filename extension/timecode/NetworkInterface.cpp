/*
 * Turns the system's linked list of interface addresses into plain values. systemInterfaces owns
 * the list and frees it, while interfacesFrom only reads it and so also works on a list built by
 * hand.
 */
#include "timecode/NetworkInterface.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <bitset>

namespace tvrn
{
namespace
{
// The family must be checked before the cast, because sockaddr is a common header for several
// address types. A null pointer is accepted, since list entries may lack an address or netmask.
const sockaddr_in* ipv4(const sockaddr* address)
{
    if (address == nullptr || address->sa_family != AF_INET)
        return nullptr;
    return reinterpret_cast<const sockaddr_in*>(address);
}

std::string dotted(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text)) == nullptr)
        return {};
    return text;
}

int onesIn(const sockaddr* netmask)
{
    const auto* mask = ipv4(netmask);
    return mask == nullptr ? 0 : static_cast<int>(std::bitset<32>(mask->sin_addr.s_addr).count());
}
} // namespace

std::vector<NetworkInterface> interfacesFrom(const ifaddrs* list)
{
    std::vector<NetworkInterface> interfaces;
    for (const auto* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        const auto* address = ipv4(entry->ifa_addr);
        if (address == nullptr || (entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        NetworkInterface found;
        found.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        found.address = dotted(*address);
        // The same field is the peer's address on a point-to-point link.
        if (const auto* broadcast = ipv4(entry->ifa_broadaddr))
            found.broadcastAddress = dotted(*broadcast);
        found.prefixLength = onesIn(entry->ifa_netmask);
        interfaces.push_back(std::move(found));
    }
    return interfaces;
}

std::vector<NetworkInterface> systemInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    auto interfaces = interfacesFrom(list);
    // The results hold their own strings, so the list can go before they are returned.
    freeifaddrs(list);
    return interfaces;
}
} // namespace tvrn
