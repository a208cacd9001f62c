#pragma once
// The one persistent connection to the Tavrin app (TCP, 127.0.0.1 port 9765): connects and greets,
// cuts the received bytes into lines, checks each line's envelope and hands every accepted message
// and every change of the confirmed state to the message thread. Never calls REAPER and reads no
// message but the app's greeting. The link has no authentication of the app: it only ever connects
// to the loopback address, so the app is a program on the same machine.
//
// Threads: the link thread "TVRN app link" connects, reads, parses and writes; start and stop are
// called on the message thread; send and reply from any thread, and never wait on the app's socket:
// they queue the line for the link thread. The handlers run only where the poster puts them (the
// message thread unless a test says otherwise).

#include "link/LinkLineBuffer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstddef>
#include <deque>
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
        // An app that takes no byte of the queued lines for this long is dropped: it stopped reading.
        int writeLimitMs = 2000;
        // The queued lines' bytes beyond which the connection is dropped: an app that reads slower than
        // the extension writes would otherwise grow the queue without end. A line that comes while the
        // queue is empty is always taken.
        std::size_t queueLimitBytes = 64u << 20;
        // Empty: the message thread's asynchronous call.
        Poster post;
    };

    static constexpr const char* host = "127.0.0.1";
    static constexpr int connectTimeoutMs = 1000;
    static constexpr int readinessWaitMs = 200;
    static constexpr int readChunkBytes = 4096;
    static constexpr int stopLimitMs = 2000;
    // At stop the goodbye and what is queued before it get this long to go out.
    static constexpr int farewellLimitMs = 500;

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
    // The envelope without an id; true when the line was queued on a connected link (which ends the
    // connection when the app does not take it). False when there is no connection or the queue is
    // past its limit; that ends the connection.
    bool send(const std::string& type, const juce::var& payload);
    // An "ack" for the request; false, sending nothing, for a negative id.
    bool reply(int id, const juce::var& payload);

private:
    void run() override;
    void serveOneConnection();
    void serveUntilClosed(juce::StreamingSocket& socket);
    // False when the connection must end.
    bool readOnce(juce::StreamingSocket& socket);
    // The bytes the socket took without waiting, or -1 when it failed.
    long writeQueued(int handle);
    bool hasQueued();
    void openQueue();
    void closeQueue();
    void wake() const;
    void drainWakes() const;
    bool consume(const char* bytes, int count);
    void dispatch(const std::string& line);
    void setConnected(bool now);
    void ended();
    bool writeLine(std::string line);
    void post(std::function<void()> call) const;

    Options options;
    // Guards the socket pointer; only the link thread reads and writes on the socket.
    juce::CriticalSection lock;
    std::shared_ptr<juce::StreamingSocket> socket;
    // The lines waiting for the link thread, whole, in order; the front one may be partly written.
    // Only the link thread removes lines, so it writes the front one without the mutex.
    std::mutex queueMutex;
    std::deque<std::string> queue;
    std::size_t queuedBytes = 0;
    std::size_t frontWritten = 0;
    bool queueOpen = false;
    bool queueOverflowed = false;
    // A pipe whose read end wakes the link thread's wait when a line is queued or stop is called.
    int wakeRead = -1;
    int wakeWrite = -1;
    LinkLineBuffer lineBuffer;
    std::atomic<bool> connected{false};
    std::mutex handlersMutex;
    MessageHandler messageHandler;
    ConnectionHandler connectionHandler;
    EndHandler endHandler;
};
} // namespace tvrn::link
