#pragma once
// The one persistent connection to the Tavrin app (TCP, 127.0.0.1 port 9765): connects and greets,
// cuts the received bytes into lines, checks each line's envelope and hands every accepted message
// and every change of the confirmed state to the message thread. Never calls REAPER and reads no
// message but the app's greeting. The link has no authentication of the app: it only ever connects
// to the loopback address, so the app is a program on the same machine.
//
// Threads: the link thread "TVRN app link" connects, reads and parses; start and stop are called on
// the message thread; send and reply from any thread; the handlers run only where the poster puts
// them (the message thread unless a test says otherwise).

#include "link/LinkLineBuffer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace tvrn::link
{
class AppLink : public juce::Thread
{
public:
    using MessageHandler = std::function<void(const std::string& type, const juce::var& payload, int id)>;
    using ConnectionHandler = std::function<void(bool connected)>;
    // Every connection's end, confirmed by the app's greeting or not.
    using EndHandler = std::function<void()>;
    // Runs the call later on the message thread.
    using Poster = std::function<void(std::function<void()> call)>;

    struct Options
    {
        int port = 9765;
        // The pause between the end of one connection attempt and the next.
        int reconnectDelayMs = 2000;
        // A line that cannot be written whole within this time drops the connection: a half-written
        // line would run into the next one, and a stalled app must not stall REAPER.
        int writeLimitMs = 2000;
        // Empty: the message thread's asynchronous call.
        Poster post;
    };

    static constexpr const char* host = "127.0.0.1";
    static constexpr int connectTimeoutMs = 1000;
    static constexpr int readinessWaitMs = 200;
    static constexpr int readChunkBytes = 4096;
    static constexpr int stopLimitMs = 2000;

    AppLink();
    explicit AppLink(Options options);
    // Stops as stop does; waits on when the thread outlasts stop's limit (it uses the members).
    ~AppLink() override;

    // Stores the handlers, replacing earlier ones, then starts the thread unless it runs. A
    // connection's end is posted after everything it brought, and after its false.
    void start(MessageHandler onMessage, ConnectionHandler onConnection, EndHandler onEnd = {});
    // Nothing when the thread is not running. Otherwise says goodbye, ends the connection and waits up
    // to stopLimitMs for the thread.
    void stop();
    // The envelope without an id; true when the whole line was written on a connected socket.
    bool send(const std::string& type, const juce::var& payload);
    // An "ack" for the request; false, sending nothing, for a negative id.
    bool reply(int id, const juce::var& payload);

private:
    void run() override;
    void serveOneConnection();
    void readUntilClosed(juce::StreamingSocket& socket);
    void consume(const char* bytes, int count);
    void dispatch(const std::string& line);
    void setConnected(bool now);
    void ended();
    bool writeLine(const std::string& line);
    void post(std::function<void()> call) const;

    Options options;
    // Guards the socket pointer and every write; the link thread reads without it.
    juce::CriticalSection lock;
    std::shared_ptr<juce::StreamingSocket> socket;
    LinkLineBuffer lineBuffer;
    std::atomic<bool> connected{false};
    std::mutex handlersMutex;
    MessageHandler messageHandler;
    ConnectionHandler connectionHandler;
    EndHandler endHandler;
};
} // namespace tvrn::link
