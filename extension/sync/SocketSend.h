#pragma once
// Sending on a TCP socket within a time limit and without SIGPIPE: a peer that closed its end must
// give an error, not the signal, which would end REAPER.

#include <cstddef>
#include <string_view>

namespace tvrn::sync
{
// Where the platform has no per-call flag for it (macOS), makes the socket answer a closed peer with
// an error; elsewhere nothing is needed.
void suppressSigpipe(int handle);

enum class SendResult
{
    sent,
    failed,
    timedOut
};

// Sends every byte, waiting while the socket's buffer is full but never longer than limitMs in all
// (0: one try). A failed or timed-out send may have sent part of the bytes. Never holds JUCE's socket
// locks, so another thread may wait on the same socket for reading meanwhile.
SendResult sendAll(int handle, std::string_view bytes, int limitMs);

// One send without waiting: the bytes the socket took (0 when its buffer is full), or -1 when the
// socket failed.
long sendSome(int handle, std::string_view bytes);
} // namespace tvrn::sync
