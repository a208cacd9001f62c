#pragma once
// How a fake peer answers one request: the bytes it writes, in pieces, when, and how it ends.

#include "fakes/LineServer.h"

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tvrn::fakes
{
struct Reply
{
    enum class End
    {
        // Close after the last piece (a well-behaved peer).
        close,
        // Reset instead of closing.
        reset,
        // Stay silent and keep the connection until the client leaves.
        holdOpen
    };

    // Written one send call each, in order.
    std::vector<std::string> pieces;
    // Wait for the fake's release() before writing.
    bool held = false;
    // Wait this long before writing.
    int delayMs = 0;
    // Wait this long between two pieces, so that they reach the client apart.
    int gapMs = 0;
    End end = End::close;
    // The peer's own answer, with this reply's timing.
    bool own = false;

    // The text and "\n".
    static Reply line(const std::string& text);
    // The text and "\r\n".
    static Reply crlfLine(const std::string& text);
    // The value as one JSON line.
    static Reply json(const juce::var& value);
    static Reply inPieces(std::vector<std::string> pieces, int gapMs = 0);
    // Nothing at all; the connection stays open until the client gives up.
    static Reply never();
    // These bytes (none: nothing), then a close before any line end.
    static Reply closeEarly(const std::string& partial = {});
    // bytes of "x" without a line end, then a wait for the client to give up.
    static Reply oversized(std::size_t bytes);
    // No bytes, then a reset.
    static Reply resetConnection();
    // A line that is no JSON.
    static Reply garbage();
    // What the peer answers unscripted; with heldUntilRelease or after, it answers late.
    static Reply ownAnswer();

    Reply& heldUntilRelease();
    Reply& after(int ms);
};

// A JSON object with the members in this order.
juce::var jsonObject(std::initializer_list<std::pair<const char*, juce::var>> members);

// Plays the reply on the connection.
void play(PeerConnection& connection, const Reply& reply);
} // namespace tvrn::fakes
