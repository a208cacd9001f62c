#pragma once
// Finding Tavrin console plug-ins on the local networks: the addresses of one interface worth probing,
// the parallel "STATUS" probe of each, and the reply that marks a running plug-in. Nothing here is
// bound to a thread; discoverConsoles blocks its caller and is never called on the message thread.

#include "timecode/NetworkInterface.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace tvrn::sync
{
struct ScanRange
{
    // Dotted decimal, ascending.
    std::vector<std::string> hosts;
    // The prefix length scanned; 0 when nothing is scanned.
    int prefix = 0;
    // The block scanned is smaller than the interface's network.
    bool truncated = false;
    // The block's first and last address; empty when nothing is scanned.
    std::string first;
    std::string last;
};

struct DiscoveredConsole
{
    std::string address;
    int port = 0;
    std::string showGUID;
    std::string host;
    std::string showName;
    std::string userName;
};

struct DiscoveryProgress
{
    int finished = 0;
    int total = 0;
};

// The block around the interface's own address with at most maxHosts + 2 addresses (never longer
// than a /30 prefix); empty for an address that is not dotted IPv4 or a prefix outside 1 to 30.
ScanRange scanRange(const NetworkInterface& interface, int maxHosts);
bool isScannable(const NetworkInterface& interface, int maxHosts);

// True, with the console filled, only for the reply of a running Tavrin console plug-in; otherwise
// the console is left as it was.
bool parseStatusReply(const std::string& reply, const std::string& address, int port,
                      DiscoveredConsole& console);

// Sends "STATUS" to every host on up to 64 threads and answers the consoles found, in the order of
// the hosts. The progress function runs on the probing threads, one call at a time; its reports may
// arrive out of order. Cancelling stops the threads before their next probe.
std::vector<DiscoveredConsole> discoverConsoles(const std::vector<std::string>& hosts, int port,
                                                int timeoutMs, const std::atomic<bool>& cancel,
                                                const std::function<void(DiscoveryProgress)>& progress);
} // namespace tvrn::sync
