/*
 * Turns the decoder's published values into the strings the editor shows. LtcReadout::of takes the
 * values from the processor and hands them to static helpers, which depend only on their arguments
 * and the translation table, so they can be called without a processor.
 */
#include "LtcReadout.h"

#include "LtcPluginProcessor.h"
#include "LtcTimecode.h"
#include "shared/Strings.h"

namespace tvrn::ltc
{
namespace
{
using i18n::StrId;
using i18n::tr;

juce::String twoDigits(int value)
{
    return juce::String(value).paddedLeft('0', 2);
}

// 25 gives "25", 29.97 "29.97", 23.976 "23.976".
juce::String shortRate(double frameRate)
{
    auto text = juce::String(frameRate, 3);
    // Three decimals are written first, then cut: 29.97 goes from "29.970" to "29.97". The point
    // stops the loop, so 30 goes from "30.000" to "30." and never loses its own zero.
    while (text.endsWithChar('0'))
        text = text.dropLastCharacters(1);
    if (text.endsWithChar('.'))
        text = text.dropLastCharacters(1);
    return text;
}
} // namespace

LtcReadout LtcReadout::of(const LtcPluginProcessor& processor)
{
    const auto& decoder = processor.decoder();
    // Loaded once, so the badge and the digits describe the same reading even if the audio thread
    // publishes another meanwhile.
    const auto packed = decoder.packedTimecode();
    LtcReadout readout;
    readout.locked = (packed & LtcTimecode::lockedBit) != 0;
    readout.badge = tr(readout.locked ? StrId::ltcLocked : StrId::ltcWaiting).toUpperCase();
    readout.timecode = timecodeText(packed);
    readout.status = statusText(decoder.channelCount(), processor.channelMode(), decoder.activeChannel());
    readout.rateNote = rateNoteText(decoder.frameRate());
    return readout;
}

juce::String LtcReadout::timecodeText(std::uint64_t packedTimecode)
{
    // For example, 0x01020304 gives "01:02:03:04", and with dropFrameBit set as well
    // "01:02:03;04".
    const auto time = LtcTimecode::unpack(packedTimecode);
    return twoDigits(time.hours) + ":" + twoDigits(time.minutes) + ":" + twoDigits(time.seconds) +
           (time.dropFrame ? ";" : ":") + twoDigits(time.frames);
}

juce::String LtcReadout::statusText(int channelCount, int channelMode, int activeChannel)
{
    if (channelCount < 2)
        return tr(StrId::ltcMonoInput);
    if (channelMode > 0)
        return tr(activeChannel == 0 ? StrId::ltcReadingLeft : StrId::ltcReadingRight);
    if (activeChannel < 0)
        return tr(StrId::ltcAutoSearching);
    return tr(activeChannel == 0 ? StrId::ltcAutoFoundLeft : StrId::ltcAutoFoundRight);
}

juce::String LtcReadout::rateNoteText(double frameRate)
{
    return tr(StrId::ltcFrameRate).replace("%1", shortRate(frameRate));
}
} // namespace tvrn::ltc
