#include "TestSignals.h"

#include <cmath>
#include <numbers>
#include <random>

namespace tvrn::ltc::testing
{

std::vector<float> otherChannelSignal(OtherChannel kind, std::size_t length, double sampleRate,
                                      double levelDbfs, std::uint32_t seed)
{
    std::vector<float> signal(length, 0.0f);
    const double peak = std::pow(10.0, levelDbfs / 20.0);
    if (kind == OtherChannel::program)
    {
        constexpr double partials[] = {110.0, 220.5, 331.0, 987.0, 2637.0, 4186.0};
        for (std::size_t i = 0; i < length; ++i)
        {
            const double t = static_cast<double>(i) / sampleRate;
            double sum = 0.0;
            for (double f : partials)
                sum += std::sin(2.0 * std::numbers::pi * f * t) / std::size(partials);
            const double swell = 0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 0.7 * t);
            signal[i] = static_cast<float>(peak * swell * sum * 2.0);
        }
    }
    else if (kind == OtherChannel::noise)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        for (auto& sample : signal)
            sample = static_cast<float>(peak * uniform(random));
    }
    return signal;
}

StereoSignal placeOnChannel(const std::vector<float>& ltc, int channel, bool inverted,
                            const std::vector<float>& other)
{
    StereoSignal stereo;
    auto& target = channel == 0 ? stereo.left : stereo.right;
    auto& beside = channel == 0 ? stereo.right : stereo.left;
    target = ltc;
    if (inverted)
        for (auto& sample : target)
            sample = -sample;
    beside = other;
    beside.resize(ltc.size(), 0.0f);
    return stereo;
}

} // namespace tvrn::ltc::testing
