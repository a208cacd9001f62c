/*
 * Builds replies as plain data and plays them on a connection. The factories set only the pieces
 * and the ending, and the chained setters add timing. play() then goes through hold, delay, pieces
 * and ending in that order, on the connection's own thread, so its waits delay no other
 * connection.
 */
#include "fakes/Reply.h"

#include "shared/JsonLine.h"

#include <utility>

namespace tvrn::fakes
{
Reply Reply::line(const std::string& text)
{
    return inPieces({text + "\n"});
}

Reply Reply::crlfLine(const std::string& text)
{
    return inPieces({text + "\r\n"});
}

Reply Reply::json(const juce::var& value)
{
    return line(json::toLine(value));
}

Reply Reply::inPieces(std::vector<std::string> pieces, int gapMs)
{
    Reply reply;
    reply.pieces = std::move(pieces);
    reply.gapMs = gapMs;
    return reply;
}

Reply Reply::never()
{
    Reply reply;
    reply.end = End::holdOpen;
    return reply;
}

Reply Reply::closeEarly(const std::string& partial)
{
    // The ending stays a plain close, so the client sees the end of the stream in mid-line.
    return inPieces(partial.empty() ? std::vector<std::string>{} : std::vector<std::string>{partial});
}

Reply Reply::oversized(std::size_t bytes)
{
    Reply reply = inPieces({std::string(bytes, 'x')});
    reply.end = End::holdOpen;
    return reply;
}

Reply Reply::resetConnection()
{
    Reply reply;
    reply.end = End::reset;
    return reply;
}

Reply Reply::garbage()
{
    // The control byte in front already breaks JSON, and the object is never closed either.
    return line("\x01garbage{\"status\":");
}

Reply Reply::ownAnswer()
{
    Reply reply;
    reply.own = true;
    return reply;
}

Reply& Reply::heldUntilRelease()
{
    held = true;
    // Returning the reply itself allows chains such as
    // Reply::ownAnswer().heldUntilRelease().after(200).
    return *this;
}

Reply& Reply::after(int ms)
{
    delayMs = ms;
    return *this;
}

juce::var jsonObject(std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto result = std::make_unique<juce::DynamicObject>();
    for (const auto& [name, value] : members)
        result->setProperty(name, value);
    // The var takes over the object by reference count, so the unique_ptr has to let go of it.
    return juce::var(result.release());
}

void play(PeerConnection& connection, const Reply& reply)
{
    // The delay starts after the release: held with 200 ms, the first byte leaves 200 ms after
    // release().
    if (reply.held)
        connection.waitForRelease();
    if (reply.delayMs > 0)
        connection.pause(reply.delayMs);
    for (std::size_t i = 0; i < reply.pieces.size(); ++i)
    {
        // Gaps fall between pieces only: three pieces with a gap of 50 ms take about 100 ms.
        if (i > 0 && reply.gapMs > 0)
            connection.pause(reply.gapMs);
        // The client left or the server stopped, so the chosen ending no longer matters.
        if (!connection.write(reply.pieces[i]))
            return;
    }
    if (reply.end == Reply::End::holdOpen)
        connection.waitUntilPeerLeaves();
    else if (reply.end == Reply::End::reset)
        connection.reset();
}
} // namespace tvrn::fakes
