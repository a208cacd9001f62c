#pragma once
// A scriptable Tavrin console plug-in: the "tvrn-gma3-control" listener that runs on the console.
// One command line per connection, the pairing key as " KEY=" at its end, one JSON line back.
// Unscripted commands get the plug-in's own answers; a script overrides one command word.

#include "fakes/LineServer.h"
#include "fakes/ReplyScript.h"

#include <mutex>
#include <string>
#include <vector>

namespace tvrn::fakes
{
class FakeConsolePlugin
{
public:
    struct Options
    {
        std::string address = "127.0.0.1";
        int port = 0;
        // The key every command but STATUS must carry; empty: none is asked for.
        std::string key;
        std::string showGUID = "B0A1C2D3-0000-4000-8000-000000000001";
        std::string host = "fake-console";
        std::string showName = "Fake show";
        std::string userName = "administrator";
    };

    // On 127.0.0.1, any free port.
    FakeConsolePlugin();
    explicit FakeConsolePlugin(Options options);

    const std::string& address() const { return server.address(); }
    int port() const { return server.port(); }
    // Answers every command with this first word ("STATUS", "REFRESH", "SYNC", "SETKEY", "RESTART",
    // "STOP") with the reply until cleared.
    void script(const std::string& commandWord, Reply reply);
    void clearScripts();
    // Every command line received, without its "\n", key included.
    std::vector<std::string> lines() const;
    // Waits until at least count lines arrived; false when the time ran out first.
    bool waitForLines(std::size_t count, int timeoutMs = 10000) const
    {
        return replies.waitForLines(count, timeoutMs);
    }
    int connections() const { return server.connections(); }
    // The key now expected (SETKEY changes it).
    std::string key() const;
    void release() { server.release(); }
    void stop() { server.stop(); }

private:
    void serve(PeerConnection& connection);
    Reply answer(const std::string& line);

    Options options;
    mutable std::mutex keyMutex;
    std::string expectedKey;
    ReplyScript replies;
    // Last, so that it stops before the rest goes.
    LineServer server;
};
} // namespace tvrn::fakes
