#include "sync/ConsoleDiscovery.h"

#include "sync/LineClient.h"
#include "sync/PeerJson.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace tvrn::sync
{
namespace
{
constexpr int maximumThreads = 64;
constexpr int longestPrefix = 30;
constexpr const char* consoleProtocol = "tvrn-gma3-control";

std::optional<std::uint32_t> parsedAddress(const std::string& text)
{
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t start = 0;
    while (true)
    {
        const auto end = text.find('.', start);
        const auto part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || ++parts > 4)
            return std::nullopt;
        // Leading zeros add nothing; the cap keeps a long part from overflowing.
        std::uint32_t value = 0;
        for (const char digit : part)
            value = std::min<std::uint32_t>(value * 10 + static_cast<std::uint32_t>(digit - '0'), 256);
        if (value > 255)
            return std::nullopt;
        address = (address << 8) | value;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (parts != 4)
        return std::nullopt;
    return address;
}

std::string dotted(std::uint32_t address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." +
           std::to_string((address >> 8) & 0xff) + "." + std::to_string(address & 0xff);
}

std::uint64_t blockSize(int prefix)
{
    return std::uint64_t{1} << (32 - prefix);
}
} // namespace

ScanRange scanRange(const NetworkInterface& interface, int maxHosts)
{
    ScanRange range;
    if (interface.prefixLength < 1 || interface.prefixLength > longestPrefix)
        return range;
    const auto address = parsedAddress(interface.address);
    if (!address)
        return range;
    // A negative limit holds as few as a limit of 0: the /30 is the floor either way.
    const auto limit = static_cast<std::uint64_t>(std::max(maxHosts, 0)) + 2;
    int prefix = interface.prefixLength;
    while (prefix < longestPrefix && blockSize(prefix) > limit)
        ++prefix;
    range.prefix = prefix;
    range.truncated = prefix != interface.prefixLength;
    const auto mask = static_cast<std::uint32_t>(~std::uint64_t{0} << (32 - prefix));
    const std::uint32_t network = *address & mask;
    const std::uint32_t broadcast = *address | ~mask;
    for (std::uint32_t host = network + 1; host < broadcast; ++host)
        range.hosts.push_back(dotted(host));
    range.first = dotted(network + 1);
    range.last = dotted(broadcast - 1);
    return range;
}

bool isScannable(const NetworkInterface& interface, int maxHosts)
{
    return !scanRange(interface, maxHosts).hosts.empty();
}

bool parseStatusReply(const std::string& reply, const std::string& address, int port,
                      DiscoveredConsole& console)
{
    const auto object = peerObject(reply);
    if (!object)
        return false;
    if (memberText(*object, "protocol") != consoleProtocol || memberText(*object, "status") != "success" ||
        memberText(*object, "listener") != "running")
        return false;
    console.address = address;
    console.port = port;
    console.showGUID = memberText(*object, "showGUID");
    console.host = memberText(*object, "host");
    console.showName = memberText(*object, "showName");
    console.userName = memberText(*object, "userName");
    return true;
}

std::vector<DiscoveredConsole> discoverConsoles(const std::vector<std::string>& hosts, int port,
                                                int timeoutMs, const std::atomic<bool>& cancel,
                                                const std::function<void(DiscoveryProgress)>& progress)
{
    if (hosts.empty())
        return {};
    const int total = static_cast<int>(hosts.size());
    std::vector<DiscoveredConsole> slots(hosts.size());
    // One byte per host rather than std::vector<bool>, whose elements share words across threads.
    const auto found = std::make_unique<bool[]>(hosts.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> finished{0};
    std::mutex progressMutex;

    const auto probe = [&]
    {
        while (true)
        {
            const std::size_t i = next.fetch_add(1);
            if (i >= hosts.size() || cancel)
                return;
            // The search ends with its cancel flag, also inside an exchange.
            const auto exchange = exchangeLine(hosts[i], port, "STATUS", timeoutMs, &cancel, {}, 0);
            if (exchange.ok)
                found[i] = parseStatusReply(exchange.reply, hosts[i], port, slots[i]);
            const int done = finished.fetch_add(1) + 1;
            if (progress)
            {
                const std::lock_guard<std::mutex> lock(progressMutex);
                progress({done, total});
            }
        }
    };
    std::vector<std::thread> threads;
    const int count = std::min(total, maximumThreads);
    threads.reserve(static_cast<std::size_t>(count));
    try
    {
        for (int t = 0; t < count; ++t)
            threads.emplace_back(probe);
    }
    catch (const std::system_error&)
    {
        // The threads already running probe every host; without any, this thread does.
        if (threads.empty())
            probe();
    }
    for (auto& thread : threads)
        thread.join();

    std::vector<DiscoveredConsole> consoles;
    for (std::size_t i = 0; i < hosts.size(); ++i)
        if (found[i])
            consoles.push_back(std::move(slots[i]));
    return consoles;
}
} // namespace tvrn::sync
