#pragma once

#include "host/HostOptions.h"
#include "host/RunLoop.h"

#include "sim/SimReaper.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::sim
{
// The extension's grandMA3 pull and push run from the host on the simulated project, on a sync
// worker of their own while this thread, the message thread, keeps the loop turning. With fake peers
// the fake Tavrin app and the fake console plug-in (a fresh pairing key each run) listen on 127.0.0.1
// and the operations are pointed at them; without, the operations go where the project's preferences
// say. Message thread only.
class HostSync
{
public:
    struct Result
    {
        bool ok = false;
        std::string message;
    };

    HostSync(SimReaper& sim, RunLoop& loop, bool fakePeers, FakeConsole console = FakeConsole::answers);
    // Stops the worker, then the fakes.
    ~HostSync();
    HostSync(const HostSync&) = delete;
    HostSync& operator=(const HostSync&) = delete;

    // Where the fakes listen ("the fake Tavrin app on 127.0.0.1:N, the fake console plug-in on ...");
    // empty without them.
    std::string peers() const;
    // The fake app answers requests of this type ("reaper.snapshot") with {"payload": <the JSON>};
    // false with the reason for text that is no JSON object, or without fakes.
    bool answer(const std::string& type, const std::string& payloadJson, std::string& error);
    // "pull" or "push" (without confirmations, by hand, the whole project); the operation's outcome.
    // A quit requested meanwhile cancels the job and answers at once.
    Result run(const std::string& operation);

    // Automatic sync switched on for this long, then off; afterBaseline runs once on this thread when
    // it is on, each state it shows goes to note ("applied: push: ..."). Fails when it never switched
    // on or ended stopped.
    Result autoSync(std::chrono::milliseconds duration, const std::function<void()>& afterBaseline,
                    const std::function<void(const std::string&)>& note);
    // The payloads of the fake app's requests of this type so far, each on one line of JSON.
    std::vector<std::string> requestsOf(const std::string& type) const;

    static bool isOperation(const std::string& name) { return name == "pull" || name == "push"; }

private:
    struct Parts;

    RunLoop& mainLoop;
    std::unique_ptr<Parts> parts;
};
} // namespace tvrn::sim
