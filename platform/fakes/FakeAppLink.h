#pragma once
// The Tavrin app's side of the timeline-editor link, for the link connections of a FakeTavrinApp:
// on each connection it reads the extension's first line, greets ("app.hello") or does not, plays
// an opening of its own, then records every line the extension sends until either side closes. A
// test then writes on the open connection whatever the app should send: whole lines, lines in
// pieces with pauses between them (so that they reach the extension in separate reads), several
// lines in one write, lines past any limit, or half a line before hanging up. Any thread.

#include "fakes/LineServer.h"

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::fakes
{
class FakeAppLink
{
public:
    // What the app does on each new link connection, once the extension's first line is in.
    struct Opening
    {
        // "app.hello" first.
        bool greet = true;
        // Then these, one write each, with gapMs between two of them.
        std::vector<std::string> pieces;
        int gapMs = 0;
        // Then the connection ends (the app closes early).
        bool hangUp = false;
        // Then nothing more is read until the app's release(): the extension's writes back up.
        bool holdReading = false;
    };

    FakeAppLink() = default;
    FakeAppLink(const FakeAppLink&) = delete;
    FakeAppLink& operator=(const FakeAppLink&) = delete;

    // The session of one link connection, run on its thread by the fake app.
    void serve(PeerConnection& connection, const std::string& firstLine);

    // For the connections that open from now on.
    void setOpening(Opening opening);

    // On the open connection, one write call; false when none is open or the write failed.
    bool send(std::string_view bytes);
    // One write per piece, with the pause between two of them.
    bool sendPieces(const std::vector<std::string>& pieces, int gapMs);
    bool greet() { return send(helloLine()); }
    // Ends the open connection, if any.
    void hangUp();

    // Every line the extension sent on any link connection (its first ones included), without "\n".
    std::vector<std::string> received() const;
    bool waitForReceived(std::size_t count, int timeoutMs = 10000) const;
    // The link connections that played their opening so far.
    int sessions() const;
    bool waitForSessions(int count, int timeoutMs = 10000) const;
    // Waits until the count of connections that ended reaches count.
    bool waitForEnded(int count, int timeoutMs = 10000) const;

    // One envelope line with its "\n": {"protocol":"tvrn-reaper","version":1,"type":...,"id":...,
    // "payload":...}, id and payload left out when void.
    static std::string line(const std::string& type, const juce::var& payload = {}, const juce::var& id = {});
    static std::string helloLine() { return line("app.hello"); }

private:
    void record(const std::string& line);
    void ended();

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Opening opening;
    std::vector<std::string> lines;
    int started = 0;
    int finished = 0;

    // The open connection; writes from tests and the session's end take this lock.
    std::mutex connectionMutex;
    PeerConnection* open = nullptr;
};
} // namespace tvrn::fakes
