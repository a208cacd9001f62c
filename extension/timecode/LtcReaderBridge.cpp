#include "timecode/LtcReaderBridge.h"

#include "shared/LtcLinkCodec.h"

#include <sys/socket.h>

#include <array>

namespace tvrn
{
namespace
{
constexpr auto silence = std::chrono::milliseconds(500);
const char* const loopback = "127.0.0.1";

// JUCE makes every datagram socket address-reusable. On Linux two such sockets then share one UDP
// port and the later one takes the datagrams: a second bridge must fail to bind instead.
bool bindExclusively(juce::DatagramSocket& socket, int port)
{
    const int off = 0;
    ::setsockopt(socket.getRawSocketHandle(), SOL_SOCKET, SO_REUSEADDR, &off, sizeof(off));
    if (!socket.bindToPort(port, loopback))
        return false;
    ::setsockopt(socket.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, &LtcReaderBridge::receiveBufferBytes,
                 sizeof(LtcReaderBridge::receiveBufferBytes));
    return true;
}
} // namespace

LtcReaderBridge::LtcReaderBridge(const ReaperApi& api) : LtcReaderBridge(api, Options{}) {}

LtcReaderBridge::LtcReaderBridge(const ReaperApi& api, Options options)
    : api_(api), options_(std::move(options)), socket_(std::make_unique<juce::DatagramSocket>(false))
{
    if (!options_.clock)
        options_.clock = [] { return std::chrono::steady_clock::now(); };
    if (!bindExclusively(*socket_, options_.port))
        socket_.reset();
}

LtcReaderBridge::~LtcReaderBridge() = default;

int LtcReaderBridge::port() const
{
    return socket_ != nullptr ? socket_->getBoundPort() : 0;
}

std::optional<LtcTimecode> LtcReaderBridge::poll(ReaProject* project, double frameRate)
{
    if (project == nullptr || socket_ == nullptr)
        return std::nullopt;
    const auto answer = LtcLinkCodec::formatAnswer(frameRate);
    // One byte more than a reading keeps tells a cut datagram from one that fits.
    std::array<char, LtcLinkCodec::readingBytes + 1> buffer;
    // The real clock, not the injected one: this bounds the work, not the reading's age.
    const auto started = std::chrono::steady_clock::now();
    for (int taken = 0; taken < datagramsPerPoll && socket_->waitUntilReady(true, 0) == 1; ++taken)
    {
        if (taken > 0 && std::chrono::steady_clock::now() - started >= pollBudget)
            break;
        juce::String senderAddress;
        int senderPort = 0;
        const int bytes =
            socket_->read(buffer.data(), static_cast<int>(buffer.size()), false, senderAddress, senderPort);
        if (bytes < 1)
            break;
        // Only the plug-ins on this machine speak to the bridge; nobody else is read or answered.
        if (senderAddress != loopback)
            continue;
        // A failed answer is not retried: the plug-in sends again within 20 ms.
        socket_->write(senderAddress, senderPort, answer.data(), static_cast<int>(answer.size()));
        take({buffer.data(), static_cast<std::size_t>(bytes)});
    }
    if (!lastAccepted_ || options_.clock() - *lastAccepted_ > silence)
    {
        latest_.reset();
        source_.clear();
    }
    return latest_;
}

void LtcReaderBridge::take(std::string_view datagram)
{
    const auto reading = LtcLinkCodec::parseReading(datagram);
    if (!reading || !reading->valid)
        return;
    const auto now = options_.clock();
    if (source_.empty() || !lastAccepted_ || now - *lastAccepted_ > silence)
        source_ = reading->token;
    if (reading->token != source_)
        return;
    lastAccepted_ = now;
    latest_ = LtcTimecode{reading->hours,  reading->minutes,   reading->seconds,
                          reading->frames, reading->dropFrame, reading->text};
}
} // namespace tvrn
