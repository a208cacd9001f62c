#pragma once
// What every fake peer shares: its listener, the lines it received and the replies scripted for it.

#include "fakes/LineServer.h"
#include "fakes/ReplyScript.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn::fakes
{
class FakePeer
{
public:
    FakePeer(const FakePeer&) = delete;
    FakePeer& operator=(const FakePeer&) = delete;

    const std::string& address() const { return server->address(); }
    int port() const { return server->port(); }
    // Answers requests of this name (a command word, a request type) with the reply until cleared.
    void script(const std::string& name, Reply reply) { replies.set(name, std::move(reply)); }
    void clearScripts() { replies.clear(); }
    // Every request line received, without its "\n".
    std::vector<std::string> lines() const { return replies.lines(); }
    // Waits until at least count lines arrived; false when the time ran out first.
    bool waitForLines(std::size_t count, int timeoutMs = 10000) const
    {
        return replies.waitForLines(count, timeoutMs);
    }
    int connections() const { return server->connections(); }
    // Lets every held reply go, now and from now on.
    void release() { server->release(); }
    // Later connects are refused; open connections end.
    void stop() { server->stop(); }

protected:
    FakePeer() = default;
    // A derived peer calls stop() in its own destructor, before its members go.
    ~FakePeer() = default;

    // The last step of a derived constructor, so that no connection meets a half-built peer.
    void listen(const std::string& address, int port, LineServer::Handler handler)
    {
        server.emplace(address, port, std::move(handler));
    }

    ReplyScript replies;

private:
    std::optional<LineServer> server;
};
} // namespace tvrn::fakes
