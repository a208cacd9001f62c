/*
 * Makes timecode test signals with known damage and measures how much of them a reader recovered.
 * makeDegradedSignal renders a case from the table and passes the samples through degrade, keeping
 * the list of encoded frames beside them. carriedFrame then matches a reading to one of those
 * frames, and shareRead turns the set of matched frames into a fraction. Both work with addresses
 * inside the signal's own frame list, so the same signal object must stay alive and unchanged
 * throughout.
 */
#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tvrn::ltc::testing
{

namespace
{
// A second-order Butterworth section (the audio cookbook's form, Q = 1/sqrt(2)).
void butterworth(std::vector<float>& samples, double sampleRate, double cornerHz, bool highPass)
{
    // The corner as an angle per sample; it must stay below pi, that is, below half the sample
    // rate.
    const double w = 2.0 * std::numbers::pi * cornerHz / sampleRate;
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double cosine = std::cos(w);
    const double a0 = 1.0 + alpha;
    // All coefficients are divided by a0 here, so the loop needs no division. At 0 Hz the low-pass
    // gain is 1, since b0 + b1 + b2 equals 1 + a1 + a2; for the high pass the b terms add up to 0,
    // which removes a constant offset.
    const double b1 = (highPass ? -(1.0 + cosine) : 1.0 - cosine) / a0;
    const double b0 = (highPass ? (1.0 + cosine) / 2.0 : (1.0 - cosine) / 2.0) / a0;
    const double b2 = b0;
    const double a1 = -2.0 * cosine / a0;
    const double a2 = (1.0 - alpha) / a0;
    // The filter starts from silence, so a signal that begins with an offset shows a short
    // settling at its start.
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (auto& sample : samples)
    {
        const double x = sample;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value is moved first; the other way round, both delays would hold the same
        // sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        sample = static_cast<float>(y);
    }
}

// Mains hum as a power supply makes it: the fundamental and its first harmonics, falling as 1/k,
// scaled to the RMS asked for.
void addHum(std::vector<float>& samples, double sampleRate, double fundamentalHz, double rms)
{
    constexpr int harmonics = 7;
    double power = 0.0;
    for (int k = 1; k <= harmonics; ++k)
        power += 0.5 / (k * k);
    const double scale = rms / std::sqrt(power);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / sampleRate;
        double hum = 0.0;
        for (int k = 1; k <= harmonics; ++k)
            hum += std::sin(2.0 * std::numbers::pi * fundamentalHz * k * t + 0.3 * k) / k;
        samples[i] += static_cast<float>(scale * hum);
    }
}
} // namespace

// The level is read by kind: hum takes it as RMS, noise as the largest amplitude. A kind that
// matches none of the branches stays silent, and the seed matters to noise alone.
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
            // The loudness moves between 0.2 and 1.0, 0.7 times a second, so that the programme is
            // not a steady tone.
            const double swell = 0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 0.7 * t);
            signal[i] = static_cast<float>(peak * swell * sum * 2.0);
        }
    }
    else if (kind == OtherChannel::hum)
        addHum(signal, sampleRate, 50.0, peak);
    else if (kind == OtherChannel::noise)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        for (auto& sample : signal)
            sample = static_cast<float>(peak * uniform(random));
    }
    return signal;
}

// The order of the steps counts: offset, hum and noise are added first, so the filters shape them
// along with the timecode, and clipping acts on the filtered sum. A value of 0 switches a step
// off, so a signal-to-noise ratio of exactly 0 dB cannot be asked for. Hum and noise are set
// against the nominal level passed in, not against a measurement of the samples.
void degrade(std::vector<float>& samples, double sampleRate, double ltcLevelDbfs, const Degradation& how,
             std::uint32_t seed)
{
    const double ltcRms = std::pow(10.0, ltcLevelDbfs / 20.0);
    for (auto& sample : samples)
        sample += static_cast<float>(how.dcOffset);
    // At a level of -10 dBFS (0.316) and a ratio of 12 dB, the hum gets an RMS of 0.316 * 0.251 =
    // 0.079, or -22 dBFS.
    if (how.humSnrDb != 0.0)
        addHum(samples, sampleRate, how.humHz, ltcRms * std::pow(10.0, -how.humSnrDb / 20.0));
    if (how.noiseSnrDb != 0.0)
    {
        std::mt19937 random(seed);
        // With a mean of zero the standard deviation is the RMS of the noise.
        std::normal_distribution<double> gaussian(0.0, ltcRms * std::pow(10.0, -how.noiseSnrDb / 20.0));
        for (auto& sample : samples)
            sample += static_cast<float>(gaussian(random));
    }
    if (how.lowPassHz > 0.0)
        butterworth(samples, sampleRate, how.lowPassHz, false);
    if (how.highPassHz > 0.0)
        butterworth(samples, sampleRate, how.highPassHz, true);
    if (how.clipGainDb != 0.0)
    {
        // 20 dB is a gain of 10: a sample of 0.5 would become 5 and is held at 1, which flattens
        // the waveform.
        const auto gain = static_cast<float>(std::pow(10.0, how.clipGainDb / 20.0));
        for (auto& sample : samples)
            sample = std::clamp(sample * gain, -1.0f, 1.0f);
    }
    if (how.inverted)
        for (auto& sample : samples)
            sample = -sample;
}

const std::vector<DegradedCase>& degradedCases()
{
    constexpr LtcFormat fps24{24.0, false};
    constexpr LtcFormat fps25{25.0, false};
    constexpr LtcFormat fps2997{29.97, false};
    constexpr LtcFormat fps2997df{29.97, true};
    constexpr LtcFormat fps30{30.0, false};
    // Built once and kept, so the returned reference stays valid. Designated fields must follow
    // the order of their declaration, and those left out keep their defaults. The speed limits
    // work out at about 0.909 and 1.111: 0.912 and 1.108 lie just inside, while 0.905 and 1.116 in
    // the last four rows lie just outside.
    static const std::vector<DegradedCase> cases = {
        {"level0dB_25fps_48k", 48000, fps25, 1.0, 0.0, {}, 0.99},
        {"levelMinus20dB_24fps_44k", 44100, fps24, 1.0, -20.0, {}, 0.99},
        {"levelMinus42dB_2997df_48k", 48000, fps2997df, 1.0, -42.0, {}, 0.99},
        {"levelMinus60dB_30fps_96k", 96000, fps30, 1.0, -60.0, {}, 0.99},
        {"clean_2997_192k", 192000, fps2997, 1.0, -10.0, {}, 0.99},
        {"noise24dB_25fps_48k", 48000, fps25, 1.0, -10.0, {.noiseSnrDb = 24}, 0.99},
        {"noise18dB_2997_44k", 44100, fps2997, 1.0, -10.0, {.noiseSnrDb = 18}, 0.99},
        {"noise12dB_25fps_48k", 48000, fps25, 1.0, -10.0, {.noiseSnrDb = 12}, 0.98},
        {"noise12dB_30fps_44k", 44100, fps30, 1.0, -10.0, {.noiseSnrDb = 12}, 0.98},
        {"noise12dB_2997df_48k", 48000, fps2997df, 1.0, -10.0, {.noiseSnrDb = 12}, 0.98},
        {"noise12dB_24fps_96k", 96000, fps24, 1.0, -20.0, {.noiseSnrDb = 12}, 0.98},
        {"noise12dB_30fps_192k", 192000, fps30, 1.0, -20.0, {.noiseSnrDb = 12}, 0.98},
        {"noise9dB_25fps_48k", 48000, fps25, 1.0, -10.0, {.noiseSnrDb = 9}, 0.9},
        {"noise8dB_30fps_44k", 44100, fps30, 1.0, -10.0, {.noiseSnrDb = 8}, 0.0},
        {"noise6dB_25fps_48k", 48000, fps25, 1.0, -10.0, {.noiseSnrDb = 6}, 0.0},
        {"hum50Hz12dB_25fps_48k", 48000, fps25, 1.0, -10.0, {.humSnrDb = 12, .humHz = 50}, 0.99},
        {"hum60Hz12dB_30fps_48k", 48000, fps30, 1.0, -10.0, {.humSnrDb = 12, .humHz = 60}, 0.99},
        {"hum60Hz12dB_24fps_96k", 96000, fps24, 1.0, -10.0, {.humSnrDb = 12, .humHz = 60}, 0.99},
        {"hum50Hz12dB_noise18dB_25fps_48k",
         48000,
         fps25,
         1.0,
         -10.0,
         {.noiseSnrDb = 18, .humSnrDb = 12, .humHz = 50},
         0.98},
        {"hum50Hz8dB_noise12dB_25fps_48k",
         48000,
         fps25,
         1.0,
         -10.0,
         {.noiseSnrDb = 12, .humSnrDb = 8, .humHz = 50},
         0.0},
        {"inverted_2997df_48k", 48000, fps2997df, 1.0, -10.0, {.inverted = true}, 0.99},
        {"dcOffset_25fps_48k", 48000, fps25, 1.0, -20.0, {.dcOffset = 0.5}, 0.99},
        {"lowPass1kHz_30fps_48k", 48000, fps30, 1.0, -10.0, {.lowPassHz = 1000}, 0.98},
        {"lowPass1kHz_2997df_48k", 48000, fps2997df, 1.0, -10.0, {.lowPassHz = 1000}, 0.98},
        {"lowPass1kHz_25fps_96k", 96000, fps25, 1.0, -10.0, {.lowPassHz = 1000}, 0.98},
        {"lowPass3kHz_30fps_44k", 44100, fps30, 1.0, -10.0, {.lowPassHz = 3000}, 0.99},
        {"lowPass1kHz_noise20dB_2997df_48k",
         48000,
         fps2997df,
         1.0,
         -10.0,
         {.noiseSnrDb = 20, .lowPassHz = 1000},
         0.0},
        {"highPass300Hz_25fps_48k", 48000, fps25, 1.0, -10.0, {.highPassHz = 300}, 0.99},
        {"highPass1kHz_24fps_48k", 48000, fps24, 1.0, -10.0, {.highPassHz = 1000}, 0.99},
        {"clipped20dB_25fps_48k", 48000, fps25, 1.0, -6.0, {.clipGainDb = 20}, 0.99},
        // The speeds decoded lie strictly between 1/1.1 and 1/0.9 of the announced rate.
        {"speed0912_30fps_44k", 44100, fps30, 0.912, -10.0, {}, 0.99},
        {"speed1108_30fps_44k", 44100, fps30, 1.108, -10.0, {}, 0.99},
        {"speed0912_25fps_48k", 48000, fps25, 0.912, -10.0, {}, 0.99},
        {"speed1108_25fps_48k", 48000, fps25, 1.108, -10.0, {}, 0.99},
        {"speed0912_2997df_96k", 96000, fps2997df, 0.912, -10.0, {}, 0.99},
        {"speed1108_2997df_96k", 96000, fps2997df, 1.108, -10.0, {}, 0.99},
        {"speed0912_24fps_192k", 192000, fps24, 0.912, -10.0, {}, 0.99},
        {"speed1108_24fps_192k", 192000, fps24, 1.108, -10.0, {}, 0.99},
        {"speed0915_noise12dB_2997df_48k", 48000, fps2997df, 0.915, -10.0, {.noiseSnrDb = 12}, 0.98},
        {"speed1105_noise12dB_25fps_48k", 48000, fps25, 1.105, -10.0, {.noiseSnrDb = 12}, 0.98},
        {"speed0905_30fps_44k", 44100, fps30, 0.905, -10.0, {}, 0.0, false},
        {"speed1116_30fps_44k", 44100, fps30, 1.116, -10.0, {}, 0.0, false},
        {"speed0905_24fps_192k", 192000, fps24, 0.905, -10.0, {}, 0.0, false},
        {"speed1116_24fps_192k", 192000, fps24, 1.116, -10.0, {}, 0.0, false},
    };
    return cases;
}

DegradedSignal makeDegradedSignal(const DegradedCase& c, double seconds)
{
    LtcReferenceSignal ltc(c.sampleRate, c.format, c.speed);
    ltc.appendSilence(static_cast<std::size_t>(0.2 * c.sampleRate));
    ltc.setTime(10, 59, 50, 0);
    // The speed is a factor here so that the timecode lasts the given seconds of real time at any
    // speed. Ten seconds of 30 fps at 0.912 make 273.6, cut to 273 whole frames.
    ltc.appendFrames(static_cast<int>(seconds * c.format.framesPerSecond * c.speed), c.levelDbfs);
    // The length of a frame as played: 44100 / (30 * 0.912) is about 1611.8 samples. The frame
    // positions stay usable after degrade because it neither adds nor removes samples.
    DegradedSignal signal{ltc.samples(), ltc.frames(), c.sampleRate / (c.format.framesPerSecond * c.speed)};
    degrade(signal.samples, c.sampleRate, c.levelDbfs, c.degradation);
    return signal;
}

const EncodedFrame* carriedFrame(const DegradedSignal& signal, const EncodedFrame& reading,
                                 std::size_t blockStart, std::size_t blockEnd)
{
    for (const auto& frame : signal.frames)
        if (frame == reading && blockEnd >= frame.endSample &&
            static_cast<double>(blockStart) <=
                static_cast<double>(frame.endSample) + 3.0 * signal.samplesPerFrame)
            return &frame;
    return nullptr;
}

// The set holds addresses, so a frame read several times counts once, and pointers into a copy of
// the signal count for nothing.
double shareRead(const DegradedSignal& signal, const std::set<const EncodedFrame*>& read)
{
    const auto& frames = signal.frames;
    // With three frames the divisor below would be 0, and with fewer the unsigned subtraction
    // would wrap round.
    if (frames.size() < 4)
        return 0.0;
    std::size_t counted = 0;
    // The first two frames and the last are left out. Of 250 frames, 247 can count.
    for (std::size_t i = 2; i + 1 < frames.size(); ++i)
        counted += read.count(&frames[i]);
    return static_cast<double>(counted) / static_cast<double>(frames.size() - 3);
}

// Channel 0 is the left; any other number means the right. Only the timecode is inverted, not the
// signal beside it.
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
    // Both channels must be equally long: a longer neighbour is cut, and a shorter or empty one is
    // filled up with silence.
    beside.resize(ltc.size(), 0.0f);
    return stereo;
}

} // namespace tvrn::ltc::testing
