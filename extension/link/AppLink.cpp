/*
 * Keeps one outgoing connection going on its own thread and moves lines both ways. Messages to
 * send are wrapped in an envelope and queued under queueMutex, and a byte in a pipe wakes the
 * thread's poll to write them; received bytes pass through the line buffer, are parsed and reach
 * the handlers through the poster. Each connection opens a fresh queue with the greeting at its
 * front and empties it at the end, so no line carries over to the next one. After a connection
 * ends or fails to open, the thread pauses and tries again until it is told to stop.
 */
#include "link/AppLink.h"

#include "host/Log.h"
#include "link/LinkEnvelope.h"
#include "sync/SocketSend.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tvrn::link
{
namespace
{
juce::var helloPayload()
{
    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty("extensionVersion", "2.0.0");
    payload->setProperty("reaperVersion", "");
    // The var takes over the released object and counts its references.
    return juce::var(payload.release());
}

juce::var goodbyePayload()
{
    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty("reason", "reaper-exit");
    return juce::var(payload.release());
}

void postToMessageThread(std::function<void()> call)
{
    juce::MessageManager::callAsync(std::move(call));
}

std::uint32_t now()
{
    return juce::Time::getMillisecondCounter();
}

// Milliseconds left of limitMs since start, 0 when none; right across the counter's wrap.
int remainingMs(std::uint32_t start, int limitMs)
{
    // Unsigned subtraction gives the right span across the wrap: from 4294967290 to 4 it is 10 ms.
    const std::uint32_t passed = now() - start;
    return passed >= static_cast<std::uint32_t>(limitMs) ? 0 : limitMs - static_cast<int>(passed);
}

// Non-blocking ends let drainWakes stop at an empty pipe and let a sender go on when the pipe is
// full; close-on-exec keeps other programs from inheriting them.
void makeNonBlocking(int handle)
{
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) | O_NONBLOCK);
    ::fcntl(handle, F_SETFD, FD_CLOEXEC);
}
} // namespace

AppLink::AppLink() : AppLink(Options{}) {}

AppLink::AppLink(Options linkOptions) : juce::Thread("TVRN app link"), options(std::move(linkOptions))
{
    if (!options.post)
        options.post = postToMessageThread;
    int ends[2];
    // Without a pipe both ends stay -1: the link still works, but a line queued during a poll
    // waits for it to end, up to readinessWaitMs.
    if (::pipe(ends) == 0)
    {
        makeNonBlocking(ends[0]);
        makeNonBlocking(ends[1]);
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
}

AppLink::~AppLink()
{
    stop();
    // Connects and waits are bounded, so this ends soon; the thread must not outlive the members.
    waitForThreadToExit(-1);
    // Closed only after the thread has ended, since its poll uses the read end.
    for (int end : {wakeRead, wakeWrite})
        if (end >= 0)
            ::close(end);
}

void AppLink::start(MessageHandler onMessage, ConnectionHandler onConnection, EndHandler onEnd)
{
    {
        // Stored before the thread starts, so the first message finds its handler; the mutex
        // matters when the thread already runs.
        const std::lock_guard guard(handlersMutex);
        messageHandler = std::move(onMessage);
        connectionHandler = std::move(onConnection);
        endHandler = std::move(onEnd);
    }
    startThread();
}

void AppLink::stop()
{
    if (!isThreadRunning())
        return;
    // The link thread writes the goodbye, then ends the connection.
    send("reaper.goodbye", goodbyePayload());
    // The goodbye is queued before the exit signal: the other way round, the thread could find the
    // queue empty and close it first. notify ends the pause between connections, wake ends the
    // poll.
    signalThreadShouldExit();
    notify();
    wake();
    waitForThreadToExit(stopLimitMs);
    // A thread that outlasts the limit holds its own reference to the socket, so letting go of
    // this one does not destroy it under the thread.
    const juce::ScopedLock scoped(lock);
    socket.reset();
}

bool AppLink::send(const std::string& type, const juce::var& payload)
{
    return writeLine(linkEnvelope(type, payload));
}

bool AppLink::reply(int id, const juce::var& payload)
{
    if (id < 0)
        return false;
    return writeLine(linkEnvelope("ack", payload, id));
}

void AppLink::run()
{
    while (!threadShouldExit())
    {
        serveOneConnection();
        if (threadShouldExit())
            break;
        wait(options.reconnectDelayMs);
    }
}

void AppLink::serveOneConnection()
{
    // The socket is only published once connected: nothing but this thread touches it before.
    auto attempt = std::make_shared<juce::StreamingSocket>();
    if (!attempt->connect(host, options.port, connectTimeoutMs))
        return;
    sync::suppressSigpipe(attempt->getRawSocketHandle());
    {
        const juce::ScopedLock scoped(lock);
        socket = attempt;
    }
    host::log("app link connected to " + std::string(host) + ":" + std::to_string(options.port));
    // Half a line left from the last connection must not be joined to this one's first bytes.
    lineBuffer.clear();
    openQueue();
    serveUntilClosed(*attempt);
    // Closed before the socket, so that send answers false from here on instead of queueing lines
    // for a finished connection.
    closeQueue();
    {
        const juce::ScopedLock scoped(lock);
        attempt->close();
        if (socket == attempt)
            socket.reset();
    }
    if (connected.load())
        host::log("app link disconnected");
    // The false is posted before the end; a connection the app never greeted posts only the end.
    setConnected(false);
    ended();
}

void AppLink::serveUntilClosed(juce::StreamingSocket& connection)
{
    const int handle = connection.getRawSocketHandle();
    // Since when the queued lines have waited for the app to take a byte.
    std::uint32_t waitingSince = now();
    while (!threadShouldExit())
    {
        bool overflowed = false;
        bool queued = false;
        {
            const std::lock_guard guard(queueMutex);
            overflowed = queueOverflowed;
            queued = !queue.empty();
        }
        if (overflowed)
        {
            host::logError("app link: more than " + std::to_string(options.queueLimitBytes >> 20) +
                           " MiB wait for the app, dropping the connection");
            return;
        }
        // The clock runs only while lines wait, so an idle spell does not count against the app.
        if (!queued)
            waitingSince = now();
        int timeoutMs = readinessWaitMs;
        if (queued)
        {
            const int left = remainingMs(waitingSince, options.writeLimitMs);
            if (left == 0)
            {
                host::logError("app link: the app took no message for " +
                               std::to_string(options.writeLimitMs) + " ms, dropping the connection");
                return;
            }
            // With 50 ms left of the write limit the poll waits 50 ms, not 200, so the limit is
            // noticed on time.
            timeoutMs = std::min(timeoutMs, left);
        }
        // POLLOUT is asked for only with lines queued: an idle socket is nearly always writable,
        // and the poll would return at once, over and over.
        pollfd ready[2] = {{handle, static_cast<short>(POLLIN | (queued ? POLLOUT : 0)), 0},
                           {wakeRead, POLLIN, 0}};
        const int result = ::poll(ready, wakeRead >= 0 ? 2 : 1, timeoutMs);
        if (result < 0 && errno != EINTR)
            return;
        if (result <= 0)
            continue;
        // Drained before the next pass looks at the queue. Senders queue first and wake
        // afterwards, so a line that comes after the drain leaves a new byte and is not missed.
        if ((ready[1].revents & POLLIN) != 0)
            drainWakes();
        if ((ready[0].revents & (POLLERR | POLLNVAL)) != 0)
            return;
        // A hang-up is read too: bytes that came before it are still delivered, and the read that
        // brings none ends the connection.
        if ((ready[0].revents & (POLLIN | POLLHUP)) != 0 && !readOnce(connection))
            return;
        if ((ready[0].revents & POLLOUT) != 0)
        {
            const long written = writeQueued(handle);
            if (written < 0)
                return;
            // Progress restarts the limit, so a slow app is not dropped by it as long as it takes
            // some bytes.
            if (written > 0)
                waitingSince = now();
        }
    }
    // Stopping: the goodbye, and whatever was queued before it, get a short while to go out.
    const std::uint32_t farewell = now();
    // One limit covers the whole rest of the queue, not each line; what has not gone out by then
    // is discarded with the connection.
    while (hasQueued())
    {
        const int left = remainingMs(farewell, farewellLimitMs);
        pollfd ready{handle, POLLOUT, 0};
        if (left == 0 || ::poll(&ready, 1, left) <= 0 || (ready.revents & POLLOUT) == 0 ||
            writeQueued(handle) < 0)
            return;
    }
}

bool AppLink::readOnce(juce::StreamingSocket& connection)
{
    char chunk[readChunkBytes];
    const int got = connection.read(chunk, readChunkBytes, false);
    return got > 0 && consume(chunk, got);
}

// Sends from the front line until the queue is empty or the socket takes no more. With 4 of 10
// bytes written before, a send of 6 brings frontWritten to 10, so the line is removed and the next
// starts at 0.
long AppLink::writeQueued(int handle)
{
    long total = 0;
    while (true)
    {
        const std::string* front = nullptr;
        std::size_t written = 0;
        {
            const std::lock_guard guard(queueMutex);
            if (queue.empty())
                return total;
            // Only this thread removes lines, so the front line stays where it is without the mutex.
            front = &queue.front();
            written = frontWritten;
        }
        const long sent = sync::sendSome(handle, std::string_view(*front).substr(written));
        if (sent < 0)
            return -1;
        // Nothing was taken though bytes are left: the rest waits for the next POLLOUT. A line
        // with nothing left falls through and is removed.
        if (sent == 0 && written < front->size())
            return total;
        total += sent;
        const std::lock_guard guard(queueMutex);
        frontWritten += static_cast<std::size_t>(sent);
        queuedBytes -= static_cast<std::size_t>(sent);
        if (frontWritten == front->size())
        {
            queue.pop_front();
            frontWritten = 0;
        }
    }
}

bool AppLink::hasQueued()
{
    const std::lock_guard guard(queueMutex);
    return !queue.empty();
}

void AppLink::openQueue()
{
    auto hello = linkEnvelope("reaper.hello", helloPayload());
    // The greeting is queued and the queue opened under one lock, so no sender can get a line in
    // ahead of it.
    const std::lock_guard guard(queueMutex);
    queue.clear();
    frontWritten = 0;
    queueOverflowed = false;
    queuedBytes = hello.size();
    queue.push_back(std::move(hello));
    queueOpen = true;
}

void AppLink::closeQueue()
{
    const std::lock_guard guard(queueMutex);
    queueOpen = false;
    queue.clear();
    queuedBytes = 0;
    frontWritten = 0;
}

void AppLink::wake() const
{
    if (wakeWrite < 0)
        return;
    const char byte = 1;
    // A full pipe already wakes the thread.
    [[maybe_unused]] const auto written = ::write(wakeWrite, &byte, 1);
}

void AppLink::drainWakes() const
{
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof(bytes)) > 0)
    {
    }
}

bool AppLink::consume(const char* bytes, int count)
{
    std::vector<std::string> lines;
    const bool withinLimit =
        lineBuffer.append(std::string_view(bytes, static_cast<std::size_t>(count)), lines);
    // Lines the buffer hands out are dispatched even when the limit was passed; the connection
    // ends after them.
    for (const auto& line : lines)
        dispatch(line);
    if (!withinLimit)
        host::logError("app link: message exceeds 1 MiB, dropping the connection");
    return withinLimit;
}

void AppLink::dispatch(const std::string& line)
{
    auto message = readLinkMessage(line);
    if (!message)
        return;
    if (message->type == "app.hello")
    {
        setConnected(true);
        return;
    }
    MessageHandler handler;
    {
        const std::lock_guard guard(handlersMutex);
        // The copy lets the call run later without the mutex, even after start has replaced the
        // handler.
        handler = messageHandler;
    }
    if (handler)
        post([handler, accepted = std::move(*message)]
             { handler(accepted.type, accepted.payload, accepted.id); });
}

void AppLink::setConnected(bool now)
{
    // Only a change is posted: a second greeting on the same connection brings no second true.
    if (connected.exchange(now) == now)
        return;
    ConnectionHandler handler;
    {
        const std::lock_guard guard(handlersMutex);
        handler = connectionHandler;
    }
    if (handler)
        post([handler, now] { handler(now); });
}

void AppLink::ended()
{
    EndHandler handler;
    {
        const std::lock_guard guard(handlersMutex);
        handler = endHandler;
    }
    if (handler)
        post(handler);
}

bool AppLink::writeLine(std::string line)
{
    bool taken = false;
    {
        const std::lock_guard guard(queueMutex);
        if (!queueOpen || queueOverflowed)
            return false;
        // The line that would pass the limit is not queued, and the flag refuses later ones until
        // the next connection. With 60 MiB waiting under a limit of 64, a line of 5 MiB sets it.
        if (!queue.empty() && queuedBytes + line.size() > options.queueLimitBytes)
            queueOverflowed = true;
        else
        {
            queuedBytes += line.size();
            queue.push_back(std::move(line));
            taken = true;
        }
    }
    // Woken on overflow too, so the thread drops the connection without waiting for its poll to
    // time out.
    wake();
    return taken;
}

void AppLink::post(std::function<void()> call) const
{
    options.post(std::move(call));
}
} // namespace tvrn::link
