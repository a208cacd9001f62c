#pragma once

#include <cstddef>
#include <vector>

struct LTCEncoder;

namespace tvrn::ltc::testing
{

// A frame as libltc encoded it, with the sample where its last bit cell ends.
struct EncodedFrame
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    bool dropFrame = false;
    std::size_t endSample = 0;

    bool operator==(const EncodedFrame& other) const
    {
        return hours == other.hours && minutes == other.minutes && seconds == other.seconds &&
               frames == other.frames && dropFrame == other.dropFrame;
    }
};

struct LtcFormat
{
    double framesPerSecond = 25.0;
    bool dropFrame = false;
    // The binary-group flag in bit 58 set, as wall-clock LTC has it.
    bool wallClock = false;
};

// Reference LTC made by libltc's encoder, as float samples at a chosen level in dBFS.
// Independent of our decoder: it is what every decoded reading is checked against.
class LtcReferenceSignal
{
public:
    // speed plays the LTC faster (above 1) or slower than its frame rate, as varispeed does: the
    // frames keep their numbers, their bit cells shrink or grow.
    LtcReferenceSignal(double sampleRate, LtcFormat format, double speed = 1.0);
    ~LtcReferenceSignal();
    LtcReferenceSignal(const LtcReferenceSignal&) = delete;
    LtcReferenceSignal& operator=(const LtcReferenceSignal&) = delete;

    // Sets the time of the next frame: at the start, or mid-stream for a jump.
    void setTime(int hours, int minutes, int seconds, int frames);
    // Encodes count frames, each followed by libltc's own increment (drop-frame skips, midnight).
    void appendFrames(int count, double levelDbfs);
    void appendSilence(std::size_t count);

    const std::vector<float>& samples() const { return samples_; }
    const std::vector<EncodedFrame>& frames() const { return frames_; }
    double sampleRate() const { return sampleRate_; }

private:
    double sampleRate_;
    LTCEncoder* encoder_;
    std::vector<float> samples_;
    std::vector<EncodedFrame> frames_;
};

} // namespace tvrn::ltc::testing
