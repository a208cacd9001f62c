/*
 * Sends bytes on a socket with calls that do not block, so that the waiting is done in poll, where
 * it can be limited. sendAll loops over send and waitWritable until the bytes are gone, the socket
 * fails or the time is up; sendSome stops at the first answer and leaves the waiting to its
 * caller.
 */
#include "sync/SocketSend.h"

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>

namespace tvrn::sync
{
namespace
{
#ifdef MSG_NOSIGNAL
constexpr int sendFlags = MSG_NOSIGNAL | MSG_DONTWAIT;
#else
constexpr int sendFlags = MSG_DONTWAIT;
#endif

// False on a socket error; true once writable or when the time is up.
bool waitWritable(int handle, int timeoutMs)
{
    pollfd ready{handle, POLLOUT, 0};
    const int result = ::poll(&ready, 1, timeoutMs);
    // An interrupted poll counts as no error: sendAll tries again and works out the time left
    // anew.
    if (result < 0)
        return errno == EINTR;
    return (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}
} // namespace

void suppressSigpipe([[maybe_unused]] int handle)
{
#ifdef SO_NOSIGPIPE
    const int on = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

long sendSome(int handle, std::string_view bytes)
{
    while (true)
    {
        const auto sent = ::send(handle, bytes.data(), bytes.size(), sendFlags);
        if (sent >= 0)
            return static_cast<long>(sent);
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

SendResult sendAll(int handle, std::string_view bytes, int limitMs)
{
    // Counted on the millisecond counter; the difference stays right across its wrap.
    const std::uint32_t started = juce::Time::getMillisecondCounter();
    while (!bytes.empty())
    {
        const auto sent = ::send(handle, bytes.data(), bytes.size(), sendFlags);
        if (sent > 0)
        {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            return SendResult::failed;
        // Unsigned subtraction: from 4294967290 to a counter of 10 gives 16 ms.
        const std::uint32_t waited = juce::Time::getMillisecondCounter() - started;
        // Tested only after a send found the buffer full, so a limit of 0 still gets its one try.
        // Past this line waited is below limitMs, so the time given to poll is positive.
        if (limitMs <= 0 || waited >= static_cast<std::uint32_t>(limitMs))
            return SendResult::timedOut;
        if (!waitWritable(handle, limitMs - static_cast<int>(waited)))
            return SendResult::failed;
    }
    return SendResult::sent;
}
} // namespace tvrn::sync
