#pragma once
// A scriptable Tavrin console plug-in: the "tvrn-gma3-control" listener that runs on the console.
// One command line per connection, the pairing key as " KEY=" at its end, one JSON line back.
// Unscripted commands get the plug-in's own answers; a script overrides one command word.

#include "fakes/FakePeer.h"

#include <mutex>
#include <string>

namespace tvrn::fakes
{
class FakeConsolePlugin : public FakePeer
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
    ~FakeConsolePlugin();

    // script(commandWord, reply): every command with this first word ("STATUS", "REFRESH", "SYNC",
    // "SETKEY", "RESTART", "STOP") gets the reply until cleared. lines() holds the keys as sent.

    // The key now expected (SETKEY changes it).
    std::string key() const;

    // One command line taken apart.
    struct Command;

private:
    void serve(PeerConnection& connection);
    Reply answer(const std::string& line);
    Reply ownAnswer(const Command& command);

    Options options;
    mutable std::mutex keyMutex;
    std::string expectedKey;
};
} // namespace tvrn::fakes
