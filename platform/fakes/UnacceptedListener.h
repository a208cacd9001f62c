#pragma once
// A peer that never takes a connection: it listens, but its backlog is full and it never accepts, so
// a connect to it neither succeeds nor fails until the connecting side gives up (Linux drops the SYNs;
// the client keeps retrying them). The console or app of a machine that hangs.

#include <string>
#include <vector>

namespace tvrn::fakes
{
class UnacceptedListener
{
public:
    // On 127.0.0.1, any free port.
    UnacceptedListener();
    ~UnacceptedListener();
    UnacceptedListener(const UnacceptedListener&) = delete;
    UnacceptedListener& operator=(const UnacceptedListener&) = delete;

    std::string address() const { return "127.0.0.1"; }
    int port() const { return boundPort; }

private:
    int listener = -1;
    int boundPort = 0;
    // The connections that fill the backlog.
    std::vector<int> fillers;
};
} // namespace tvrn::fakes
