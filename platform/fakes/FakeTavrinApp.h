#pragma once
// A scriptable Tavrin app: one port for both of its protocols, told apart by the "protocol" of a
// connection's first line. "tvrn-gma3-sync" connections carry one request envelope and get one JSON
// line back; "tvrn-reaper" connections (the timeline-editor link) go to the link session when one is
// set. Anything else is recorded and the connection closed.

#include "fakes/LineServer.h"
#include "fakes/ReplyScript.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tvrn::fakes
{
class FakeTavrinApp
{
public:
    struct Options
    {
        std::string address = "127.0.0.1";
        int port = 0;
    };

    // Runs on the connection's own thread with the link's first line already read.
    using LinkSession = std::function<void(PeerConnection& connection, const std::string& firstLine)>;

    // On 127.0.0.1, any free port.
    FakeTavrinApp();
    explicit FakeTavrinApp(Options options);

    const std::string& address() const { return server.address(); }
    int port() const { return server.port(); }
    // Answers sync requests of this type ("reaper.snapshot", ...) with the reply until cleared;
    // unscripted ones get {"payload":{}}.
    void script(const std::string& type, Reply reply);
    void clearScripts();
    // Every connection's first line, without its "\n".
    std::vector<std::string> lines() const;
    // Waits until at least count lines arrived; false when the time ran out first.
    bool waitForLines(std::size_t count, int timeoutMs = 10000) const
    {
        return replies.waitForLines(count, timeoutMs);
    }
    // The sync envelopes received, parsed.
    std::vector<juce::var> requests() const;
    void setLinkSession(LinkSession session);
    int connections() const { return server.connections(); }
    void release() { server.release(); }
    void stop() { server.stop(); }

private:
    void serve(PeerConnection& connection);

    ReplyScript replies;
    mutable std::mutex mutex;
    std::vector<juce::var> envelopes;
    LinkSession linkSession;
    // Last, so that it stops before the rest goes.
    LineServer server;
};
} // namespace tvrn::fakes
