/*
 * Plays the app's end of a link: serve runs a connection from its first line to its close, while
 * other threads write on it, read what was recorded or wait for progress. One mutex guards the
 * opening, the recorded lines and the counts, the other guards the pointer to the open connection.
 * The two are never held together, so they cannot deadlock against each other.
 */
#include "fakes/FakeAppLink.h"

#include "shared/JsonLine.h"

#include <chrono>
#include <memory>
#include <utility>

namespace tvrn::fakes
{
void FakeAppLink::serve(PeerConnection& connection, const std::string& firstLine)
{
    record(firstLine);
    Opening steps;
    {
        const std::lock_guard lock(mutex);
        // Copied so that the writes and pauses below run without the lock; a setOpening meanwhile
        // leaves this connection's steps alone.
        steps = opening;
    }
    if (steps.greet)
        connection.write(helloLine());
    for (std::size_t i = 0; i < steps.pieces.size(); ++i)
    {
        if (i > 0 && steps.gapMs > 0)
            connection.pause(steps.gapMs);
        connection.write(steps.pieces[i]);
    }
    {
        const std::lock_guard lock(connectionMutex);
        // Published after the opening has been written, so a send cannot land among its pieces;
        // until then send returns false.
        open = &connection;
    }
    {
        const std::lock_guard lock(mutex);
        // Counted after the pointer is set, so a thread that waitForSessions releases finds the
        // connection open unless it has already ended.
        ++started;
    }
    changed.notify_all();
    if (!steps.hangUp)
    {
        if (steps.holdReading)
            connection.waitForRelease();
        while (const auto received = connection.readLine())
            record(*received);
    }
    ended();
}

void FakeAppLink::setOpening(Opening steps)
{
    const std::lock_guard lock(mutex);
    opening = std::move(steps);
}

bool FakeAppLink::send(std::string_view bytes)
{
    const std::lock_guard lock(connectionMutex);
    return open != nullptr && open->write(bytes);
}

bool FakeAppLink::sendPieces(const std::vector<std::string>& pieces, int gapMs)
{
    // Held through the pauses too, so no other send can slip between the pieces. A hangUp from
    // another thread, and the session's own end, wait until the last piece is out.
    const std::lock_guard lock(connectionMutex);
    if (open == nullptr)
        return false;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (i > 0 && gapMs > 0)
            open->pause(gapMs);
        if (!open->write(pieces[i]))
            return false;
    }
    return true;
}

void FakeAppLink::hangUp()
{
    const std::lock_guard lock(connectionMutex);
    if (open != nullptr)
        open->hangUp();
}

std::vector<std::string> FakeAppLink::received() const
{
    const std::lock_guard lock(mutex);
    return lines;
}

bool FakeAppLink::waitForReceived(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex);
    // The recorded lines are never cleared, so count is a total over all connections: with 3 lines
    // in, waiting for one more means asking for 4. On timeout the result is false.
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return lines.size() >= count; });
}

int FakeAppLink::sessions() const
{
    const std::lock_guard lock(mutex);
    return started;
}

bool FakeAppLink::waitForSessions(int count, int timeoutMs) const
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return started >= count; });
}

bool FakeAppLink::waitForEnded(int count, int timeoutMs) const
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished >= count; });
}

std::string FakeAppLink::line(const std::string& type, const juce::var& payload, const juce::var& id)
{
    auto envelope = std::make_unique<juce::DynamicObject>();
    envelope->setProperty("protocol", "tvrn-reaper");
    envelope->setProperty("version", 1);
    envelope->setProperty("type", juce::String(type));
    // Only a void id is left out; an id of 0 or an empty string is still written.
    if (!id.isVoid())
        envelope->setProperty("id", id);
    if (!payload.isVoid())
        envelope->setProperty("payload", payload);
    // The var takes over the reference-counted object, hence release(): otherwise the unique_ptr
    // would delete it as well.
    return json::toLine(juce::var(envelope.release())) + "\n";
}

void FakeAppLink::record(const std::string& received)
{
    {
        const std::lock_guard lock(mutex);
        lines.push_back(received);
    }
    // Waiters for lines, sessions and ends share this condition variable, so all are woken and
    // each checks its own count.
    changed.notify_all();
}

void FakeAppLink::ended()
{
    {
        const std::lock_guard lock(connectionMutex);
        // Cleared under the lock before serve returns, so a send in progress finishes first and
        // later ones get false. Counting the end afterwards means waitForEnded returns with that
        // connection already withdrawn.
        open = nullptr;
    }
    {
        const std::lock_guard lock(mutex);
        ++finished;
    }
    changed.notify_all();
}
} // namespace tvrn::fakes
