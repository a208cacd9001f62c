/*
 * Sends one line over a new TCP connection and returns the first line that comes back.
 * exchangeLine() connects through Connection, writes with sendAll(), then alternates
 * waitReadable() and readSome() until a line end arrives or a failure, cancel, size limit or
 * deadline stops it. The connect has a Deadline of its own; a second one, started once connected,
 * covers writing and reading together. The socket is non-blocking, so waiting for the connect and
 * the reply happens in poll, cut into slices where a cancel must be noticed. isTransportFailure()
 * judges errors by their wording, so the texts built here and its searches must change together.
 */
#include "sync/LineClient.h"

#include "sync/SocketSend.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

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

    // Unsigned subtraction carries over the wrap: a start of 4294967290 and a counter now at 10
    // give 16.
    std::uint32_t elapsedMs() const { return juce::Time::getMillisecondCounter() - start; }
    // A limit of 0 has passed at once. The limit must not be negative, as the cast would turn it
    // into a huge one.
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

// lineEnd is the index of the "\n", and what follows it is dropped: "ok\r\nmore" with lineEnd 3 is
// cut to "ok\r" and then to "ok". A lone "\n" is a successful, empty reply.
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

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load();
}

// One connection's socket, closed when it goes.
class Connection
{
public:
    Connection() = default;
    ~Connection()
    {
        if (handle >= 0)
            ::close(handle);
    }
    // A copy would close the same descriptor a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    enum class Result
    {
        connected,
        failed,
        cancelled
    };

    // Waits for the connect in slices, so that a cancel is seen within one; a connect that stands at
    // once is made even when the flag is already set.
    Result connect(const std::string& host, int port, int limitMs, const std::atomic<bool>* cancel)
    {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 ||
            found == nullptr)
            return Result::failed;
        // The address list is freed only after the attempt, because connectTo() reads the address
        // out of it.
        const auto result = connectTo(*found, limitMs, cancel);
        ::freeaddrinfo(found);
        return result;
    }

    int raw() const { return handle; }

private:
    Result connectTo(const addrinfo& address, int limitMs, const std::atomic<bool>* cancel)
    {
        // Stored in the member at once, so the early returns below can leave the closing to the
        // destructor.
        handle = ::socket(address.ai_family, address.ai_socktype, address.ai_protocol);
        if (handle < 0)
            return Result::failed;
        ::fcntl(handle, F_SETFD, FD_CLOEXEC);
        ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) | O_NONBLOCK);
        if (::connect(handle, address.ai_addr, address.ai_addrlen) == 0)
            return Result::connected;
        // On a non-blocking socket this error means the connect is under way; poll then reports
        // its end as writable.
        if (errno != EINPROGRESS)
            return Result::failed;
        const Deadline deadline(limitMs);
        for (;;)
        {
            pollfd ready{handle, POLLOUT, 0};
            const int waitMs =
                cancel != nullptr ? std::min(deadline.remainingMs(), sliceMs) : deadline.remainingMs();
            const int result = ::poll(&ready, 1, waitMs);
            // An interrupted wait falls through to the cancel and deadline checks and is then
            // repeated with the time that is left.
            if (result < 0 && errno != EINTR)
                return Result::failed;
            if (result > 0)
            {
                // A refused connect makes the socket ready as well, so only SO_ERROR tells success
                // from failure.
                int error = 0;
                socklen_t length = sizeof(error);
                ::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length);
                return error == 0 ? Result::connected : Result::failed;
            }
            if (cancelled(cancel))
                return Result::cancelled;
            // Checked after the wait, so even a limit of 0 polls once before giving up.
            if (deadline.passed())
                return Result::failed;
        }
    }

    int handle = -1;
};

// -1 on a failed wait, 0 when the time passed, 1 when the socket is readable (or closed).
int waitReadable(int handle, int timeoutMs)
{
    pollfd ready{handle, POLLIN, 0};
    const int result = ::poll(&ready, 1, timeoutMs);
    if (result < 0)
        return errno == EINTR ? 0 : -1;
    if (result == 0)
        return 0;
    // A hang-up alone still counts as readable: the read then delivers the bytes that are left, or
    // reports the close.
    return (ready.revents & (POLLERR | POLLNVAL)) != 0 ? -1 : 1;
}

// Repeats a read that a signal interrupted. 0 means the peer closed the connection, a negative
// value an error.
long readSome(int handle, char* bytes, std::size_t size)
{
    for (;;)
    {
        const auto got = ::recv(handle, bytes, size, 0);
        if (got >= 0 || errno != EINTR)
            return static_cast<long>(got);
    }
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

    Connection socket;
    const auto connected = socket.connect(host, port, timeoutMs, cancel);
    if (connected == Connection::Result::cancelled)
        return failure("cancelled while waiting for " + endpoint);
    if (connected == Connection::Result::failed)
        return failure("connect " + endpoint + " failed");
    suppressSigpipe(socket.raw());
    const Deadline deadline(timeoutMs);

    // "ping" goes out as "ping\n", "ping\n" unchanged, and an empty line as a bare "\n".
    const std::string text = (!line.empty() && line.back() == '\n') ? line : line + "\n";
    // The write keeps to the deadline as the reply wait does.
    const auto written = sendAll(socket.raw(), text, deadline.remainingMs());
    if (written == SendResult::failed)
        return failure("send to " + endpoint + " failed");
    if (written == SendResult::timedOut || deadline.passed())
        return failure(noReply);

    // Starts as done when there is nothing to call, which spares the loop its slices if there is
    // no cancel flag either.
    bool slowDone = !onSlow || slowAfterMs <= 0;
    std::string buffer;
    for (;;)
    {
        if (cancelled(cancel))
            return failure("cancelled while waiting for " + endpoint);
        // Tested between waits, so the callback can come up to a slice late: with slowAfterMs
        // 1000, between about 1000 and 1250 ms after the connection stood. It is skipped if the
        // exchange ends earlier.
        if (!slowDone && deadline.elapsedMs() >= static_cast<std::uint32_t>(slowAfterMs))
        {
            onSlow();
            slowDone = true;
        }
        // Slices only so that a cancel or a pending slow callback is seen.
        const bool oneWait = cancel == nullptr && slowDone;
        const int waitMs = oneWait ? deadline.remainingMs() : std::min(deadline.remainingMs(), sliceMs);
        const int ready = waitReadable(socket.raw(), waitMs);
        if (ready < 0)
            return failure("connection to " + endpoint + " was lost");
        if (ready == 0)
        {
            if (oneWait || deadline.passed())
                return failure(noReply);
            continue;
        }

        char chunk[readChunkBytes];
        const long got = readSome(socket.raw(), chunk, readChunkBytes);
        if (got <= 0)
            return failure(endpoint + " closed the connection before replying");
        // The bytes already buffered hold no line end, so only the new chunk needs searching.
        const std::size_t searchFrom = buffer.size();
        buffer.append(chunk, static_cast<std::size_t>(got));
        if (const auto lineEnd = buffer.find('\n', searchFrom); lineEnd != std::string::npos)
            return replyLine(std::move(buffer), lineEnd);
        // Tested after the line end, so a reply completed by the chunk that crosses the limit is
        // still accepted. The buffer therefore never exceeds 1,048,576 + 4,096 bytes.
        if (buffer.size() > maximumReplyBytes)
            return failure("reply from " + endpoint + " exceeds 1 MiB");
        // Keeps a peer that goes on sending bytes without a line end from stretching the exchange
        // past its deadline.
        if (deadline.passed())
            return failure(noReply);
    }
}

bool isTransportFailure(const std::string& error)
{
    // Tested first, so that a cancel never counts as an unreachable peer, whatever else the text
    // holds.
    if (contains(error, "cancelled"))
        return false;
    // "connect " alone could stand in other texts, so " failed" is required too. The size limit's
    // "reply from " does not match, as the search includes the "no ".
    return (contains(error, "connect ") && contains(error, " failed")) || contains(error, "send to ") ||
           contains(error, "no reply from ") || contains(error, "was lost") ||
           contains(error, "closed the connection");
}
} // namespace tvrn::sync
