/*
 * Floods a UDP port on the loopback address from several threads, each with its own socket. They
 * share the stop flag and two counters: datagrams sent, and senders that have got one through.
 */
#include "support/LoopbackFlood.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tvrn::testing
{
LoopbackFlood::LoopbackFlood(int port, std::string datagram, Limits limits)
{
    for (int i = 0; i < limits.senders; ++i)
        senders.emplace_back([this, port, datagram, limits] { send(port, datagram, limits); });
}

LoopbackFlood::~LoopbackFlood()
{
    stop();
}

bool LoopbackFlood::waitUntilSending() const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sending.load() < static_cast<int>(senders.size()))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void LoopbackFlood::stop()
{
    // Set before joining, or the join would last until the senders reach their own limits. Threads
    // already joined are skipped, so the destructor may call this again.
    stopping = true;
    for (auto& sender : senders)
        if (sender.joinable())
            sender.join();
}

void LoopbackFlood::send(int port, const std::string& datagram, Limits limits)
{
    const int handle = ::socket(AF_INET, SOCK_DGRAM, 0);
    // A sender without a socket never counts as sending, so waitUntilSending runs into its limit.
    if (handle < 0)
        return;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto deadline = std::chrono::steady_clock::now() + limits.longest;
    bool counted = false;
    // i counts attempts, so a failed send uses up one of datagramsEach too.
    for (std::uint64_t i = 0; i < limits.datagramsEach && !stopping.load(); ++i)
    {
        // The clock is read now and then only: the senders must outrun the receiver.
        if (i % 256 == 0 && std::chrono::steady_clock::now() > deadline)
            break;
        if (::sendto(handle, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                     sizeof(target)) > 0)
        {
            total.fetch_add(1, std::memory_order_relaxed);
            // Raises sending once per thread, however many datagrams follow.
            if (!counted)
            {
                counted = true;
                ++sending;
            }
        }
    }
    ::close(handle);
}
} // namespace tvrn::testing
