#pragma once

#include "LtcReferenceSignal.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace tvrn::ltc::testing
{

// What plays on the channel without LTC.
enum class OtherChannel
{
    silence,
    program,
    noise,
    hum
};

// Deterministic content for the channel beside the LTC: a few detuned partials with a slow
// swell for program audio, seeded white noise, or 50 Hz mains hum with its harmonics (levelDbfs
// is its RMS; the others' peak).
std::vector<float> otherChannelSignal(OtherChannel kind, std::size_t length, double sampleRate,
                                      double levelDbfs, std::uint32_t seed = 1);

// What a venue's signal chain does to LTC on its way to the plug-in, applied in this order: DC offset,
// hum, noise, low- and high-pass, gain into a hard clip at full scale, polarity. Levels are relative to
// the LTC's own RMS, which for its square wave is its peak.
struct Degradation
{
    double noiseSnrDb = 0.0; // white Gaussian noise this many dB below the LTC; 0 for none
    double humSnrDb = 0.0;   // mains hum with harmonics this many dB below the LTC; 0 for none
    double humHz = 50.0;     // its fundamental
    double dcOffset = 0.0;   // added to every sample, in full scale
    double lowPassHz = 0.0;  // second-order Butterworth; 0 for none
    double highPassHz = 0.0; // second-order Butterworth; 0 for none
    double clipGainDb = 0.0; // gain before the hard clip at 1; 0 for none
    bool inverted = false;
};

// Degrades samples that carry LTC at ltcLevelDbfs, in place. The noise is seeded, so a case is
// the same audio on every run.
void degrade(std::vector<float>& samples, double sampleRate, double ltcLevelDbfs, const Degradation& how,
             std::uint32_t seed = 7);

// Degraded LTC as the tests and the benchmark against libltc use it.
struct DegradedCase
{
    const char* name;
    double sampleRate;
    LtcFormat format;
    double speed;
    double levelDbfs;
    Degradation degradation;
    // Least share of the frames after lock-on that must be read; 0 where only false readings count.
    double minimumShare;
    // False where the speed lies outside the range decoded: nothing may be published.
    bool decodable = true;
};

const std::vector<DegradedCase>& degradedCases();

struct DegradedSignal
{
    std::vector<float> samples;
    std::vector<EncodedFrame> frames;
    double samplesPerFrame = 0.0;
};

// A fifth of a second of the degraded chain's own output, then seconds of LTC through it.
DegradedSignal makeDegradedSignal(const DegradedCase& c, double seconds);

// The frame a reading is when the signal carried its time while the reading's block was processed:
// played by the end of the block, and ended at most three frames before the block began. Null for
// a reading the signal did not carry.
const EncodedFrame* carriedFrame(const DegradedSignal& signal, const EncodedFrame& reading,
                                 std::size_t blockStart, std::size_t blockEnd);

// The share of the frames after lock-on (the third to the second to last) among those read.
double shareRead(const DegradedSignal& signal, const std::set<const EncodedFrame*>& read);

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
