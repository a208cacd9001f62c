#pragma once
// A scriptable Tavrin app: one port for both of its protocols, told apart by the "protocol" of a
// connection's first line. "tvrn-gma3-sync" connections carry one request envelope and get one JSON
// line back; "tvrn-reaper" connections (the timeline-editor link) go to the app's link side
// (link()), or to the link session a test sets in its place. Anything else is recorded and the
// connection closed.

#include "fakes/FakeAppLink.h"
#include "fakes/FakePeer.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tvrn::fakes
{
class FakeTavrinApp : public FakePeer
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
    ~FakeTavrinApp();

    // script(type, reply): sync requests of this type ("reaper.snapshot", ...) get the reply until
    // cleared; unscripted ones get {"payload":{}}. lines() holds every connection's first line.

    // The sync envelopes received, parsed.
    std::vector<juce::var> requests() const;
    // The app's side of the timeline-editor link.
    FakeAppLink& link() { return appLink; }
    // Serves link connections in place of link(); an empty session gives them back to it.
    void setLinkSession(LinkSession session);

private:
    void serve(PeerConnection& connection);

    mutable std::mutex mutex;
    std::vector<juce::var> envelopes;
    LinkSession linkSession;
    FakeAppLink appLink;
};
} // namespace tvrn::fakes
