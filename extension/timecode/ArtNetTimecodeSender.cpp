/*
 * Turns a time into Art-Net timecode packets and sends them over UDP. setConfig keeps the settings
 * and opens, replaces or drops the socket; until it has enabled the output, send does nothing.
 * send checks the time, skips one that has not changed and writes the rest. lastSent_ takes a new
 * time only after a complete write, so a time whose write failed is tried again when it is passed
 * in again.
 */
#include "timecode/ArtNetTimecodeSender.h"

#include "host/Log.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace tvrn
{
namespace
{
constexpr int packetBytes = 19;
using Packet = std::array<std::uint8_t, packetBytes>;

// Art-Net's timecode types: 0 film (24), 1 EBU (25), 2 drop-frame (29.97), 3 SMPTE (30).
std::uint8_t typeFor(double frameRate)
{
    // The limits lie between the four rates, so 23.976 counts as 24 and 29.97 stays below 30.
    if (frameRate < 24.5)
        return 0;
    if (frameRate < 27.0)
        return 1;
    if (frameRate < 29.99)
        return 2;
    return 3;
}

// What a receiver counts per second for the type it is told.
int framesPerSecond(std::uint8_t type)
{
    constexpr int frames[] = {24, 25, 30, 30};
    // Drop-frame leaves out some frame numbers but still counts from 0 to 29, hence 30 for type 2.
    return frames[type];
}

// frameLimit itself is out: at 25 fps frame 24 passes and 25 does not.
bool inRange(const ArtNetTimecode& time, int frameLimit)
{
    return time.hours >= 0 && time.hours < 24 && time.minutes >= 0 && time.minutes < 60 &&
           time.seconds >= 0 && time.seconds < 60 && time.frames >= 0 && time.frames < frameLimit;
}

Packet packetFor(const ArtNetTimecode& time, std::uint8_t type)
{
    // The time goes in from the smallest unit up: 01:02:03:04 becomes 4, 3, 2, 1, and then the
    // type. The casts lose nothing because send has checked the ranges before.
    return {'A',
            'r',
            't',
            '-',
            'N',
            'e',
            't',
            0,
            0x00,
            0x97,
            0,
            14,
            0,
            0,
            static_cast<std::uint8_t>(time.frames),
            static_cast<std::uint8_t>(time.seconds),
            static_cast<std::uint8_t>(time.minutes),
            static_cast<std::uint8_t>(time.hours),
            type};
}

std::string describe(const ArtNetTimecode& time, double frameRate)
{
    char text[128];
    std::snprintf(text, sizeof(text),
                  "Art-Net timecode %02d:%02d:%02d:%02d is outside the range of %.2f fps; not sent",
                  time.hours, time.minutes, time.seconds, time.frames, frameRate);
    return text;
}
} // namespace

ArtNetTimecodeSender::ArtNetTimecodeSender() : ArtNetTimecodeSender(Options{}) {}

ArtNetTimecodeSender::ArtNetTimecodeSender(Options options) : options_(std::move(options))
{
    if (!options_.log)
        options_.log = [](const std::string& line) { host::log(line); };
}

ArtNetTimecodeSender::~ArtNetTimecodeSender() = default;

void ArtNetTimecodeSender::setConfig(const Config& next)
{
    // Compared before config_ is overwritten. The broadcast permission is given when the socket is
    // made, so changing it takes a new one.
    const bool rebind = next.bindAddress != config_.bindAddress || next.broadcast != config_.broadcast;
    config_ = next;
    lastError_.clear();
    if (!config_.enabled)
    {
        socket_.reset();
        return;
    }
    // After a failed bind the socket is null, so a call with the same settings tries again.
    if (rebind || socket_ == nullptr)
        bindSocket();
}

void ArtNetTimecodeSender::bindSocket()
{
    // The new socket is bound before the old one goes, so a rebind never reuses its port.
    auto next = std::make_unique<juce::DatagramSocket>(config_.broadcast);
    // Port 0 lets the system pick a free one.
    if (!next->bindToPort(0, config_.bindAddress))
    {
        lastError_ = "Could not bind Art-Net socket to " + config_.bindAddress;
        socket_.reset();
        return;
    }
    socket_ = std::move(next);
}

bool ArtNetTimecodeSender::send(const std::optional<ArtNetTimecode>& time)
{
    if (!config_.enabled || !time || socket_ == nullptr)
    {
        // Forgotten so that the same time goes out again once there is output.
        lastSent_.reset();
        return false;
    }
    if (!isSendable(*time))
        return false;
    if (lastSent_ == time)
        return true;
    const auto packet = packetFor(*time, typeFor(config_.frameRate));
    const auto& target = config_.broadcast ? config_.broadcastAddress : config_.unicastAddress;
    if (target.empty() ||
        socket_->write(target, options_.targetPort, packet.data(), packetBytes) < packetBytes)
    {
        lastError_ = "Art-Net send failed";
        return false;
    }
    lastSent_ = time;
    lastError_.clear();
    unsendableLogged_ = false;
    return true;
}

// Only the low byte of each field would reach the wire: hour 25 or frame 31 must not go out as
// a time a console would act on.
bool ArtNetTimecodeSender::isSendable(const ArtNetTimecode& time)
{
    if (inRange(time, framesPerSecond(typeFor(config_.frameRate))))
        return true;
    if (!unsendableLogged_)
        options_.log(describe(time, config_.frameRate));
    unsendableLogged_ = true;
    return false;
}

std::vector<NetworkInterface> ArtNetTimecodeSender::interfaces()
{
    return systemInterfaces();
}

int ArtNetTimecodeSender::localPort() const
{
    return socket_ != nullptr ? socket_->getBoundPort() : 0;
}
} // namespace tvrn
