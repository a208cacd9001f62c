#pragma once

#include "timecode/NetworkInterface.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
// One time to send.
struct ArtNetTimecode
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;

    bool operator==(const ArtNetTimecode&) const = default;
};

// Sends the clock as Art-Net ArtTimeCode packets, only when the timecode changed: as a broadcast
// on one interface's network or to one address. A time outside the ranges of its frame rate
// never goes on the wire. Message thread only.
class ArtNetTimecodeSender
{
public:
    static constexpr int artNetPort = 6454;

    struct Config
    {
        bool enabled = false;
        bool broadcast = true;
        // Empty binds to every interface.
        std::string bindAddress;
        std::string broadcastAddress;
        std::string unicastAddress;
        // 24, 25, 29.97 or 30: chooses the packet's type byte and the highest frame.
        double frameRate = 25.0;
        // What the main window sends: 0 project time, 1 region time, 2 LTC.
        int source = 0;
    };

    using LogLine = std::function<void(const std::string&)>;

    struct Options
    {
        int targetPort = artNetPort;
        // The extension's log when empty.
        LogLine log;
    };

    ArtNetTimecodeSender();
    explicit ArtNetTimecodeSender(Options options);
    ~ArtNetTimecodeSender();
    ArtNetTimecodeSender(const ArtNetTimecodeSender&) = delete;
    ArtNetTimecodeSender& operator=(const ArtNetTimecodeSender&) = delete;

    // Applies new settings; binds a new socket when output is on and the interface or the
    // broadcast permission changed. A failed bind leaves lastError() set and no socket.
    void setConfig(const Config& next);

    // True when a packet went out or the time equals the last one sent.
    bool send(const std::optional<ArtNetTimecode>& time);

    static std::vector<NetworkInterface> interfaces();

    const Config& config() const { return config_; }
    const std::string& lastError() const { return lastError_; }
    // The last timecode that went out; none after a call that sent nothing for lack of output.
    const std::optional<ArtNetTimecode>& lastSent() const { return lastSent_; }
    // The bound local port; 0 while there is no socket.
    int localPort() const;

private:
    bool isSendable(const ArtNetTimecode& time);
    void bindSocket();

    Options options_;
    Config config_;
    std::unique_ptr<juce::DatagramSocket> socket_;
    std::string lastError_;
    std::optional<ArtNetTimecode> lastSent_;
    // An unsendable time is logged once until a packet goes out again.
    bool unsendableLogged_ = false;
};
} // namespace tvrn
