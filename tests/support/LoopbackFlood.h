#pragma once
// Several senders on loopback, each sending the same datagram to one port as fast as it can, until
// stopped, a count or a time limit: a local program gone wrong, bounded so a test cannot run away.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tvrn::testing
{
class LoopbackFlood
{
public:
    struct Limits
    {
        int senders = 4;
        std::uint64_t datagramsEach = 2'000'000;
        std::chrono::milliseconds longest{5000};
    };

    LoopbackFlood(int port, std::string datagram, Limits limits);
    // Stops and joins the senders.
    ~LoopbackFlood();
    LoopbackFlood(const LoopbackFlood&) = delete;
    LoopbackFlood& operator=(const LoopbackFlood&) = delete;

    // True once every sender has sent; false when one could not within five seconds.
    bool waitUntilSending() const;
    void stop();
    std::uint64_t sent() const { return total.load(); }

private:
    void send(int port, const std::string& datagram, Limits limits);

    std::atomic<bool> stopping{false};
    std::atomic<int> sending{0};
    std::atomic<std::uint64_t> total{0};
    std::vector<std::thread> senders;
};
} // namespace tvrn::testing
