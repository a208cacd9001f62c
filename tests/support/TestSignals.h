#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tvrn::ltc::testing
{

// What plays on the channel without LTC.
enum class OtherChannel
{
    silence,
    program,
    noise
};

// Deterministic content for the channel beside the LTC: a few detuned partials with a slow
// swell for program audio, seeded white noise otherwise.
std::vector<float> otherChannelSignal(OtherChannel kind, std::size_t length, double sampleRate,
                                      double levelDbfs, std::uint32_t seed = 1);

// Two channels of equal length, left first.
struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;
};

// The LTC on one channel (0 left, 1 right), inverted when asked, and other on the other one.
StereoSignal placeOnChannel(const std::vector<float>& ltc, int channel, bool inverted,
                            const std::vector<float>& other);

} // namespace tvrn::ltc::testing
