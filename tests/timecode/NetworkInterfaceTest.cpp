/*
 * Feeds interfacesFrom a hand-built getifaddrs list and compares what it keeps, then checks the
 * values systemInterfaces reports on the machine running the tests. InterfaceList owns the entries
 * and the addresses they point to, so it has to outlive any use of head(). The fixed list pins
 * exact results, while the live one can only be checked for ranges and form.
 */
#include "timecode/NetworkInterface.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace tvrn
{
namespace
{
// A getifaddrs list built by hand, entries linked in the order they are added.
class InterfaceList
{
public:
    InterfaceList& add(const char* name, unsigned flags, const char* address, const char* netmask = nullptr,
                       const char* broadcast = nullptr, int family = AF_INET)
    {
        auto& entry = entries.emplace_back();
        entry.ifa_name = const_cast<char*>(name);
        entry.ifa_flags = flags;
        entry.ifa_addr = ipv4(address, family);
        entry.ifa_netmask = ipv4(netmask, AF_INET);
        entry.ifa_broadaddr = ipv4(broadcast, AF_INET);
        // A deque keeps references to its elements valid when it grows at the end, so these links
        // and the address pointers hold; a vector could move them.
        if (entries.size() > 1)
            entries[entries.size() - 2].ifa_next = &entry;
        return *this;
    }

    const ifaddrs* head() const { return entries.empty() ? nullptr : &entries.front(); }

private:
    sockaddr* ipv4(const char* text, int family)
    {
        if (text == nullptr)
            return nullptr;
        auto& address = addresses.emplace_back();
        address.sin_family = static_cast<sa_family_t>(family);
        // The text is read as IPv4 whatever the family: fe80::1 does not parse, so only the
        // AF_INET6 tag sets that entry apart.
        inet_pton(AF_INET, text, &address.sin_addr);
        return reinterpret_cast<sockaddr*>(&address);
    }

    std::deque<ifaddrs> entries;
    std::deque<sockaddr_in> addresses;
};

constexpr unsigned up = IFF_UP | IFF_BROADCAST;
} // namespace

TEST(NetworkInterface, ListsTheActiveIpv4AddressesInTheSystemsOrder)
{
    InterfaceList list;
    list.add("lo", IFF_UP | IFF_LOOPBACK, "127.0.0.1", "255.0.0.0")
        .add("en0", up, "192.168.1.20", "255.255.255.0", "192.168.1.255")
        .add("en0", up, "10.0.0.5", "255.255.0.0", "10.0.255.255")
        .add("en1", IFF_BROADCAST, "172.16.0.2", "255.255.0.0", "172.16.255.255")
        .add("en2", up, "fe80::1", nullptr, nullptr, AF_INET6)
        .add("en3", up, nullptr)
        .add("utun0", IFF_UP | IFF_POINTOPOINT, "10.8.0.2", "255.255.255.255", "10.8.0.1")
        .add("bridge0", up, "169.254.3.4");

    const std::vector<NetworkInterface> expected = {
        {"en0", "192.168.1.20", "192.168.1.255", 24},
        {"en0", "10.0.0.5", "10.0.255.255", 16},
        {"utun0", "10.8.0.2", "10.8.0.1", 32},
        {"bridge0", "169.254.3.4", "", 0},
    };
    EXPECT_EQ(interfacesFrom(list.head()), expected);
}

TEST(NetworkInterface, OnlyLoopbackListsNothing)
{
    InterfaceList list;
    list.add("lo", IFF_UP | IFF_LOOPBACK, "127.0.0.1", "255.0.0.0");
    EXPECT_TRUE(interfacesFrom(list.head()).empty());
    EXPECT_TRUE(interfacesFrom(nullptr).empty());
}

TEST(NetworkInterface, TheSystemListHoldsNoLoopbackAddress)
{
    for (const auto& found : systemInterfaces())
    {
        EXPECT_FALSE(found.name.empty());
        // rfind from position 0 can match only at the start, so a result of 0 means the address
        // begins with 127.
        EXPECT_NE(found.address.rfind("127.", 0), 0u) << found.address;
        EXPECT_GE(found.prefixLength, 0);
        EXPECT_LE(found.prefixLength, 32);
    }
}
} // namespace tvrn
