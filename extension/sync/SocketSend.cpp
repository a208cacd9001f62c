#include "sync/SocketSend.h"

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
} // namespace

void suppressSigpipe([[maybe_unused]] int handle)
{
#ifdef SO_NOSIGPIPE
    const int on = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
}

long sendWithoutWaiting(int handle, const char* bytes, std::size_t count)
{
    return static_cast<long>(::send(handle, bytes, count, sendFlags));
}
} // namespace tvrn::sync
