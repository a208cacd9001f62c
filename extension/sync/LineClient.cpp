#include "sync/LineClient.h"

#include "sync/SocketSend.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tvrn::sync
{
namespace
{
constexpr int sliceMs = 250;
constexpr int readChunkBytes = 4096;

// Counted on the millisecond counter from the moment the connection stands; differences stay right
// across the counter's wrap.
class Deadline
{
public:
    explicit Deadline(int limitMs) : start(juce::Time::getMillisecondCounter()), limit(limitMs) {}

    std::uint32_t elapsedMs() const { return juce::Time::getMillisecondCounter() - start; }
    bool passed() const { return elapsedMs() >= static_cast<std::uint32_t>(limit); }
    int remainingMs() const { return passed() ? 0 : limit - static_cast<int>(elapsedMs()); }

private:
    std::uint32_t start;
    int limit;
};

LineExchange failure(std::string error)
{
    return {false, {}, std::move(error)};
}

LineExchange replyLine(std::string buffer, std::size_t lineEnd)
{
    buffer.resize(lineEnd);
    if (!buffer.empty() && buffer.back() == '\r')
        buffer.pop_back();
    return {true, std::move(buffer), {}};
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

LineExchange exchangeLine(const std::string& host, int port, const std::string& line, int timeoutMs,
                          const std::atomic<bool>* cancel, const std::function<void()>& onSlow,
                          int slowAfterMs)
{
    const std::string endpoint = host + ":" + std::to_string(port);
    // A negative limit would make the connect wait for ever.
    timeoutMs = std::max(timeoutMs, 0);
    const std::string noReply = "no reply from " + endpoint + " within " + std::to_string(timeoutMs) + " ms";

    juce::StreamingSocket socket;
    if (!socket.connect(host, port, timeoutMs))
        return failure("connect " + endpoint + " failed");
    suppressSigpipe(socket.getRawSocketHandle());
    const Deadline deadline(timeoutMs);

    const std::string text = (!line.empty() && line.back() == '\n') ? line : line + "\n";
    // The write keeps to the deadline as the reply wait does.
    const auto written = sendAll(socket.getRawSocketHandle(), text, deadline.remainingMs());
    if (written == SendResult::failed)
        return failure("send to " + endpoint + " failed");
    if (written == SendResult::timedOut || deadline.passed())
        return failure(noReply);

    bool slowDone = !onSlow || slowAfterMs <= 0;
    std::string buffer;
    for (;;)
    {
        if (cancel != nullptr && cancel->load())
            return failure("cancelled while waiting for " + endpoint);
        if (!slowDone && deadline.elapsedMs() >= static_cast<std::uint32_t>(slowAfterMs))
        {
            onSlow();
            slowDone = true;
        }
        // Slices only so that a cancel or a pending slow callback is seen.
        const bool oneWait = cancel == nullptr && slowDone;
        const int waitMs = oneWait ? deadline.remainingMs() : std::min(deadline.remainingMs(), sliceMs);
        const int ready = socket.waitUntilReady(true, waitMs);
        if (ready < 0)
            return failure("connection to " + endpoint + " was lost");
        if (ready == 0)
        {
            if (oneWait || deadline.passed())
                return failure(noReply);
            continue;
        }

        char chunk[readChunkBytes];
        const int got = socket.read(chunk, readChunkBytes, false);
        if (got <= 0)
            return failure(endpoint + " closed the connection before replying");
        const std::size_t searchFrom = buffer.size();
        buffer.append(chunk, static_cast<std::size_t>(got));
        if (const auto lineEnd = buffer.find('\n', searchFrom); lineEnd != std::string::npos)
            return replyLine(std::move(buffer), lineEnd);
        if (buffer.size() > maximumReplyBytes)
            return failure("reply from " + endpoint + " exceeds 1 MiB");
        if (deadline.passed())
            return failure(noReply);
    }
}

bool isTransportFailure(const std::string& error)
{
    if (contains(error, "cancelled"))
        return false;
    return (contains(error, "connect ") && contains(error, " failed")) || contains(error, "send to ") ||
           contains(error, "no reply from ") || contains(error, "was lost") ||
           contains(error, "closed the connection");
}
} // namespace tvrn::sync
