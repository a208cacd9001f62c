#pragma once
// Sending on a TCP socket without waiting and without SIGPIPE: a peer that closed its end must give
// an error, not the signal, which would end REAPER.

#include <cstddef>

namespace tvrn::sync
{
// Where the platform has no per-call flag for it (macOS), makes the socket answer a closed peer with
// an error; elsewhere nothing is needed.
void suppressSigpipe(int handle);

// One send call that never blocks: the bytes sent, or -1 with errno set (EAGAIN or EWOULDBLOCK while
// the socket's buffer is full).
long sendWithoutWaiting(int handle, const char* bytes, std::size_t count);
} // namespace tvrn::sync
