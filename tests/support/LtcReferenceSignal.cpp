/*
 * Wraps libltc's encoder and gathers its output as float samples, with a list of the frames
 * encoded and where each ends. The encoder holds the running time, which setTime replaces and
 * appendFrames advances.
 */
#include "LtcReferenceSignal.h"

#include <ltc.h>

#include <cmath>
#include <stdexcept>

namespace tvrn::ltc::testing
{
namespace
{
// Rounding puts 23.976 with 24; 29.97 and 30 both fall through to the 525-line standard.
LTC_TV_STANDARD standardFor(double framesPerSecond)
{
    if (std::lround(framesPerSecond) == 25)
        return LTC_TV_625_50;
    if (std::lround(framesPerSecond) == 24)
        return LTC_TV_FILM_24;
    return LTC_TV_525_60;
}
} // namespace

// At 48000 Hz, 25 fps and speed 2 the encoder works at 24000 Hz and makes 960 samples a frame
// instead of 1920, which last half as long at 48000.
LtcReferenceSignal::LtcReferenceSignal(double sampleRate, LtcFormat format, double speed)
    : sampleRate_(sampleRate),
      // Encoded at a rate speed times lower and played at sampleRate.
      encoder_(ltc_encoder_create(sampleRate / speed, format.framesPerSecond,
                                  standardFor(format.framesPerSecond), LTC_BGF_DONT_TOUCH))
{
    if (encoder_ == nullptr)
        throw std::runtime_error("libltc could not create an encoder");
    // Full scale inside libltc's 8-bit output; the level is applied in float afterwards.
    ltc_encoder_set_volume(encoder_, 0.0);
    LTCFrame frame;
    // The frame is read, changed and put back, so its other bits stay. Parity comes after the
    // flags because it covers them.
    ltc_encoder_get_frame(encoder_, &frame);
    frame.dfbit = format.dropFrame ? 1 : 0;
    frame.binary_group_flag_bit1 = format.wallClock ? 1 : 0;
    ltc_frame_set_parity(&frame, standardFor(format.framesPerSecond));
    ltc_encoder_set_frame(encoder_, &frame);
}

LtcReferenceSignal::~LtcReferenceSignal()
{
    ltc_encoder_free(encoder_);
}

void LtcReferenceSignal::setTime(int hours, int minutes, int seconds, int frames)
{
    SMPTETimecode time{};
    time.hours = static_cast<unsigned char>(hours);
    time.mins = static_cast<unsigned char>(minutes);
    time.secs = static_cast<unsigned char>(seconds);
    time.frame = static_cast<unsigned char>(frames);
    ltc_encoder_set_timecode(encoder_, &time);
}

void LtcReferenceSignal::appendFrames(int count, double levelDbfs)
{
    // The encoder's bytes centre on 128, so 255 gives 127 steps: 1.0 at 0 dBFS and 0.1 at -20
    // dBFS.
    const double gain = std::pow(10.0, levelDbfs / 20.0) / 127.0;
    for (int i = 0; i < count; ++i)
    {
        SMPTETimecode time{};
        // Read before the increment below, so the entry in frames_ names the frame encoded here.
        ltc_encoder_get_timecode(encoder_, &time);
        LTCFrame frame;
        ltc_encoder_get_frame(encoder_, &frame);

        ltc_encoder_encode_frame(encoder_);
        ltcsnd_sample_t* buffer = nullptr;
        // The last argument flushes the buffer; without it the next frame would return these
        // samples again.
        const int length = ltc_encoder_get_bufferptr(encoder_, &buffer, 1);
        for (int s = 0; s < length; ++s)
            samples_.push_back(static_cast<float>((static_cast<int>(buffer[s]) - 128) * gain));

        frames_.push_back({time.hours, time.mins, time.secs, time.frame, frame.dfbit != 0, samples_.size()});
        ltc_encoder_inc_timecode(encoder_);
    }
}

void LtcReferenceSignal::appendSilence(std::size_t count)
{
    // Adds no frame, but shifts the endSample of the frames that follow.
    samples_.insert(samples_.end(), count, 0.0f);
}

} // namespace tvrn::ltc::testing
