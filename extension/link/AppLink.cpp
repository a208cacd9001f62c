#include "link/AppLink.h"

#include "host/Log.h"
#include "link/LinkEnvelope.h"
#include "sync/SocketSend.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tvrn::link
{
namespace
{
juce::var helloPayload()
{
    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty("extensionVersion", "2.0.0");
    payload->setProperty("reaperVersion", "");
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
} // namespace

AppLink::AppLink() : AppLink(Options{}) {}

AppLink::AppLink(Options linkOptions) : juce::Thread("TVRN app link"), options(std::move(linkOptions))
{
    if (!options.post)
        options.post = postToMessageThread;
}

AppLink::~AppLink()
{
    stop();
    // Connects and waits are bounded, so this ends soon; the thread must not outlive the members.
    waitForThreadToExit(-1);
}

void AppLink::start(MessageHandler onMessage, ConnectionHandler onConnection, EndHandler onEnd)
{
    {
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
    send("reaper.goodbye", goodbyePayload());
    signalThreadShouldExit();
    notify();
    {
        const juce::ScopedLock scoped(lock);
        if (socket != nullptr)
            socket->close();
    }
    waitForThreadToExit(stopLimitMs);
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
    lineBuffer.clear();
    send("reaper.hello", helloPayload());
    readUntilClosed(*attempt);
    {
        const juce::ScopedLock scoped(lock);
        attempt->close();
        if (socket == attempt)
            socket.reset();
    }
    if (connected.load())
        host::log("app link disconnected");
    setConnected(false);
    ended();
}

void AppLink::readUntilClosed(juce::StreamingSocket& connection)
{
    while (!threadShouldExit())
    {
        const int ready = connection.waitUntilReady(true, readinessWaitMs);
        if (ready < 0)
            return;
        if (ready == 0)
            continue;
        char chunk[readChunkBytes];
        const int got = connection.read(chunk, readChunkBytes, false);
        if (got <= 0)
            return;
        consume(chunk, got);
    }
}

void AppLink::consume(const char* bytes, int count)
{
    std::vector<std::string> lines;
    const bool withinLimit =
        lineBuffer.append(std::string_view(bytes, static_cast<std::size_t>(count)), lines);
    for (const auto& line : lines)
        dispatch(line);
    if (withinLimit)
        return;
    host::logError("app link: message exceeds 1 MiB, dropping the connection");
    // The pending read then fails and the connection ends as any other.
    const juce::ScopedLock scoped(lock);
    if (socket != nullptr)
        socket->close();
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
        handler = messageHandler;
    }
    if (handler)
        post([handler, accepted = std::move(*message)]
             { handler(accepted.type, accepted.payload, accepted.id); });
}

void AppLink::setConnected(bool now)
{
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

bool AppLink::writeLine(const std::string& line)
{
    const juce::ScopedLock scoped(lock);
    if (socket == nullptr || !socket->isConnected())
        return false;
    const auto result = sync::sendAll(socket->getRawSocketHandle(), line, options.writeLimitMs);
    if (result == sync::SendResult::sent)
        return true;
    // A peer that went away needs no word; one that stopped reading does.
    if (result == sync::SendResult::timedOut)
        host::logError("app link: the app took no message for " + std::to_string(options.writeLimitMs) +
                       " ms, dropping the connection");
    socket->close();
    return false;
}

void AppLink::post(std::function<void()> call) const
{
    options.post(std::move(call));
}
} // namespace tvrn::link
