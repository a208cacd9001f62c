#pragma once
// One request line answered by one reply line, each over a TCP connection of its own: the transport
// under the Tavrin app's sync channel and the console plug-in's control channel.

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <string>

namespace tvrn::sync
{
struct LineExchange
{
    bool ok = false;
    // Without its "\n" and one "\r" before it; empty unless ok.
    std::string reply;
    // Empty when ok.
    std::string error;
};

// A request to the Tavrin app: ok with a non-empty error is a refusal by the app.
struct SyncResponse
{
    bool ok = false;
    juce::var payload;
    std::string error;
};

// A command to the console plug-in: ok means the plug-in accepted it.
struct ControlResponse
{
    bool ok = false;
    juce::var payload;
    std::string error;
};

// The reply wait gives up at the latest after this many bytes without a line end.
inline constexpr std::size_t maximumReplyBytes = 1'048'576;

// Connects within timeoutMs, then has timeoutMs from the established connection for writing the
// line (a "\n" is added unless it ends with one) and reading the first reply line. Blocks the calling
// thread; any thread may call it at any time. The cancel flag is only read; onSlow runs at most once,
// on the calling thread, once the reply has taken slowAfterMs (0 or less: never). Every failure is
// an English text naming host:port; the socket is closed when it returns.
LineExchange exchangeLine(const std::string& host, int port, const std::string& line, int timeoutMs,
                          const std::atomic<bool>* cancel, const std::function<void()>& onSlow,
                          int slowAfterMs);

// True for texts that say the peer could not be reached or went away (under any prefix); false for
// a cancel, the 1 MiB limit, malformed replies and refusals.
bool isTransportFailure(const std::string& error);
} // namespace tvrn::sync
