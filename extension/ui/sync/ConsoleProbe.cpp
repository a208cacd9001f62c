/*
 * Keeps one background thread that turns the latest requested host and port into a published
 * status answer. request overwrites the wanted target and wakes run, which copies it out under the
 * lock, talks to the console with the lock released and stores the answer for published to copy.
 * The stopping flag lets the destructor cut a running exchange short.
 */
#include "ui/sync/ConsoleProbe.h"

#include "model/LegacySchema.h"
#include "sync/LineClient.h"
#include "sync/PeerJson.h"

namespace tvrn::ui
{
Gma3SyncPanel::ConsoleProbe::ConsoleProbe() : juce::Thread("tvrn grandMA3 console status")
{
    startThread();
}

Gma3SyncPanel::ConsoleProbe::~ConsoleProbe()
{
    signalThreadShouldExit();
    // A silent console would otherwise hold the exchange for its whole limit, connect and reply
    // together as long as the stop limit.
    stopping = true;
    // An idle thread sleeps in wait(-1) and looks at the exit flag only once it is woken.
    notify();
    stopThread(stopLimitMs);
}

void Gma3SyncPanel::ConsoleProbe::request(const std::string& host, int port)
{
    {
        const juce::ScopedLock held(lock);
        requestedHost = host;
        requestedPort = port;
        pending = true;
    }
    notify();
}

Gma3SyncPanel::ConsoleProbe::State Gma3SyncPanel::ConsoleProbe::published() const
{
    const juce::ScopedLock held(lock);
    return state;
}

Gma3SyncPanel::ConsoleProbe::State Gma3SyncPanel::ConsoleProbe::stateFromReply(const std::string& host,
                                                                               const std::string& reply)
{
    State answer;
    answer.host = host;
    // Set before parsing, so a reply that is no JSON object still counts as an answer, with ok
    // left at its default.
    answer.completed = true;
    const auto object = sync::peerObject(reply);
    if (!object)
        return answer;
    const auto status = object->getProperty("status", {});
    answer.ok = status.isString() && status.toString() == "success";
    answer.showGUID = legacy::stringProperty(*object, "showGUID");
    answer.showName = legacy::stringProperty(*object, "showName");
    answer.userName = legacy::stringProperty(*object, "userName");
    return answer;
}

void Gma3SyncPanel::ConsoleProbe::run()
{
    while (!threadShouldExit())
    {
        wait(-1);
        std::string host;
        int port = 0;
        {
            const juce::ScopedLock held(lock);
            // pending, not the wake-up itself, says whether there is work: two requests made
            // during one exchange leave one entry, holding the newer host and port.
            if (!pending)
                continue;
            pending = false;
            host = requestedHost;
            port = requestedPort;
        }
        if (threadShouldExit())
            break;
        // STATUS carries no pairing key: the probe works without one.
        const auto exchange = sync::exchangeLine(host, port, "STATUS", exchangeLimitMs, &stopping, {}, 0);
        State answer;
        if (exchange.ok)
            answer = stateFromReply(host, exchange.reply);
        else
        {
            // A failed exchange is published as well and replaces the previous host's answer.
            answer.host = host;
            answer.completed = true;
        }
        const juce::ScopedLock held(lock);
        state = std::move(answer);
    }
}
} // namespace tvrn::ui
