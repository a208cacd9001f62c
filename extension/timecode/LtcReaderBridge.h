#pragma once

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tvrn
{
// The reading the clock shows.
struct LtcTimecode
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    bool dropFrame = false;
    // The sending plug-in's track name.
    std::string text;

    bool operator==(const LtcTimecode&) const = default;
};

// The extension's end of the LTC link: a UDP socket on 127.0.0.1 that the plug-in sends its
// readings to. Every datagram from 127.0.0.1 is answered with the frame rate the clock uses; one
// sending plug-in is followed at a time, and its reading goes away once it has been silent for
// more than 500 ms. Message thread only; poll never waits, and a flood of datagrams holds it for
// at most pollBudget.
class LtcReaderBridge
{
public:
    static constexpr int extensionPort = 49171;
    // One poll reads at most this many datagrams, and stops reading once pollBudget has passed.
    static constexpr int datagramsPerPoll = 64;
    static constexpr std::chrono::microseconds pollBudget{1000};
    // The socket's receive buffer: on Linux about 39 readings, fewer than one poll reads, so after a
    // flood the next poll reaches the newest reading; the system drops what comes beyond it.
    static constexpr int receiveBufferBytes = 16384;

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    struct Options
    {
        // 0 lets the system choose (tests).
        int port = extensionPort;
        // The steady clock when empty.
        Clock clock;
    };

    explicit LtcReaderBridge(const ReaperApi& api);
    LtcReaderBridge(const ReaperApi& api, Options options);
    ~LtcReaderBridge();
    LtcReaderBridge(const LtcReaderBridge&) = delete;
    LtcReaderBridge& operator=(const LtcReaderBridge&) = delete;

    // Takes the datagrams queued since the last call, up to the poll's bounds, answers each with
    // frameRate (25 when it is not a positive finite number) and returns the current reading. Without a
    // project or a socket it returns nothing and leaves the queue alone.
    std::optional<LtcTimecode> poll(ReaProject* project, double frameRate);

    // The bound port; 0 when binding failed and the bridge is inert.
    int port() const;

private:
    void take(std::string_view datagram);

    [[maybe_unused]] const ReaperApi& api_;
    Options options_;
    std::unique_ptr<juce::DatagramSocket> socket_;
    std::optional<LtcTimecode> latest_;
    std::optional<std::chrono::steady_clock::time_point> lastAccepted_;
    // The adopted plug-in instance; empty while none is.
    std::string source_;
};
} // namespace tvrn
