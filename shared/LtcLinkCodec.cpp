/*
 * Writes and reads the two datagram texts of the LTC link. An incoming reading is first cut to
 * what a receiver keeps, then split at the first bar into head and free text; the text is checked
 * as UTF-8 and the head field by field, and one bad field rejects the whole reading. The number
 * helpers return an empty optional instead of a default, so a missing value cannot pass for zero.
 * The same frame limit and rate range apply wherever a rate is read.
 */
#include "shared/LtcLinkCodec.h"

#include "shared/JsonText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tvrn
{
namespace
{
// The tag is compared as a complete field, so another version number is refused. formatReading
// spells the same tag inside its format string; the two have to change together.
constexpr std::string_view readingTag = "TVRN_LTC/2";
// The tag and the nine values after it.
constexpr std::size_t headFields = 10;

// True for 10xxxxxx, the bytes that follow a lead byte; the cast keeps the mask independent of
// whether char is signed.
bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The bytes a lead byte announces, 0 for a byte no sequence starts with.
std::size_t announcedLength(char byte)
{
    // Only the lead byte is judged here, with the same ranges as in utf8SequenceLength. Whether
    // the right bytes follow is left to isUtf8 later.
    const auto lead = static_cast<unsigned char>(byte);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// A cut may split the last character: drop its first bytes rather than keep half of it.
std::string_view withoutSplitCharacter(std::string_view text)
{
    auto start = text.size();
    // Steps back over the trailing continuation bytes, three at most, since no character has more.
    // Afterwards the byte before `start` should be the lead byte of the last character.
    while (start > 0 && text.size() - start < 3 && isContinuation(text[start - 1]))
        --start;
    // Empty, or nothing but continuation bytes: there is no lead byte to judge, so the text stays
    // unchanged and a malformed one is left to the UTF-8 check.
    if (start == 0)
        return text;
    --start;
    // Drops the last character when its lead byte announces more bytes than are there. A text
    // ending in E2 82 announces 3 and has 2, so both bytes go; E2 82 AC has all 3 and stays.
    return announcedLength(text[start]) > text.size() - start ? text.substr(0, start) : text;
}

// What a receiver keeps of a datagram: at most readingBytes, up to the first zero byte.
std::string_view keptPart(std::string_view datagram)
{
    // The size limit comes before the search for a zero byte, so a zero beyond the limit plays no
    // part.
    auto kept = datagram.substr(0, LtcLinkCodec::readingBytes);
    if (const auto zero = kept.find('\0'); zero != std::string_view::npos)
        return kept.substr(0, zero);
    // Only a text that really lost bytes to the limit is trimmed. A half character at the end of a
    // shorter datagram, or before a zero byte, came from the sender that way and stays, so the
    // UTF-8 check rejects it.
    return datagram.size() > LtcLinkCodec::readingBytes ? withoutSplitCharacter(kept) : kept;
}

// Exactly headFields fields separated by single spaces, none empty.
bool splitFields(std::string_view head, std::array<std::string_view, headFields>& fields)
{
    std::size_t index = 0;
    std::size_t start = 0;
    while (true)
    {
        const auto space = head.find(' ', start);
        const auto end = space == std::string_view::npos ? head.size() : space;
        // An empty field means a leading, trailing or doubled space, or an empty head. The index
        // test refuses an eleventh field before it is stored, so the array is not overrun.
        if (end == start || index == headFields)
            return false;
        // The fields are views into `head` and are valid only as long as its bytes are.
        fields[index++] = head.substr(start, end - start);
        // The last field has been reached; with fewer than ten the head is incomplete.
        if (space == std::string_view::npos)
            return index == headFields;
        start = space + 1;
    }
}

// Checks length and characters only; that the field is not empty is ensured by splitFields.
bool isToken(std::string_view field)
{
    if (field.size() > LtcLinkCodec::tokenBytes)
        return false;
    for (const char c : field)
        if (c <= ' ' || c > '~')
            return false;
    return true;
}

// Decimal digits only (no sign, no space), the whole field, and the value fits.
template <typename Number> std::optional<Number> decimal(std::string_view field)
{
    // Needed because std::from_chars itself accepts a minus sign and, for floating point, words
    // such as "inf" and "nan". With a digit first, a double may still have a fraction or an
    // exponent.
    if (field.empty() || field.front() < '0' || field.front() > '9')
        return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // A value too large for the type reports an error, and a field such as "12x" stops before its
    // end; both are refused. Leading zeros are fine: "07" is 7.
    if (error != std::errc{} || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

// Accepts 0 up to, but not including, `limit`. No lower test is needed, since decimal() refuses a
// sign.
std::optional<int> inRange(std::string_view field, int limit)
{
    const auto value = decimal<int>(field);
    if (!value || *value >= limit)
        return std::nullopt;
    return value;
}

// The bounds are exclusive, so "0" and "121" are refused; parseAnswer applies the same range.
std::optional<double> rate(std::string_view field)
{
    const auto value = decimal<double>(field);
    if (!value || !(*value > 0.0 && *value < 121.0))
        return std::nullopt;
    return value;
}

// Checks the head completely before a reading is built, so a caller gets either a full reading or
// nothing. The text is left empty for parseReading to fill in.
std::optional<LtcLinkReading> readHead(std::string_view head)
{
    std::array<std::string_view, headFields> fields;
    if (!splitFields(head, fields) || fields[0] != readingTag || !isToken(fields[1]))
        return std::nullopt;
    const auto sequence = decimal<std::uint64_t>(fields[2]);
    // The last field is read early, because the range of the frame field depends on the rate.
    const auto frameRate = rate(fields[9]);
    if (!sequence || !frameRate)
        return std::nullopt;
    const auto hours = inRange(fields[3], 24);
    const auto minutes = inRange(fields[4], 60);
    const auto seconds = inRange(fields[5], 60);
    // At 29.97 the limit is 30 and frames 0 to 29 pass; at 25 frame 25 is already refused.
    const auto frames = inRange(fields[6], LtcLinkCodec::frameLimit(*frameRate));
    // A limit of 2 leaves just "0" and "1" for the two flags.
    const auto drop = inRange(fields[7], 2);
    const auto valid = inRange(fields[8], 2);
    if (!hours || !minutes || !seconds || !frames || !drop || !valid)
        return std::nullopt;
    LtcLinkReading reading;
    reading.token = std::string(fields[1]);
    reading.sequence = *sequence;
    reading.hours = *hours;
    reading.minutes = *minutes;
    reading.seconds = *seconds;
    reading.frames = *frames;
    reading.dropFrame = *drop != 0;
    // A flag sent by the plug-in, not the outcome of this check: a reading with `valid` false is
    // still returned as well formed.
    reading.valid = *valid != 0;
    reading.frameRate = *frameRate;
    return reading;
}
} // namespace

// Writes the fields as they are, without range checks; a reading outside the ranges that readHead
// accepts is refused only by the receiver.
std::string LtcLinkCodec::formatReading(const LtcLinkReading& reading)
{
    // The head is ASCII and at most 93 bytes with a 32-digit token; the text follows unlimited.
    char head[160];
    // The cast makes the sequence match %llu whatever type std::uint64_t is on the platform. With
    // values in range, even the longest token of 79 bytes gives a head of 140 bytes, which still
    // fits the buffer.
    const int length = std::snprintf(head, sizeof(head), "TVRN_LTC/2 %s %llu %d %d %d %d %d %d %.6f|",
                                     reading.token.c_str(), static_cast<unsigned long long>(reading.sequence),
                                     reading.hours, reading.minutes, reading.seconds, reading.frames,
                                     reading.dropFrame ? 1 : 0, reading.valid ? 1 : 0, reading.frameRate);
    if (length < 0)
        return {};
    // snprintf returns the length the full text would have had, which may exceed the buffer. The
    // limit of 159 keeps the copy to the bytes that were actually written.
    std::string text(head, static_cast<std::size_t>(std::min<int>(length, sizeof(head) - 1)));
    text += reading.text;
    return text;
}

// The order matters: the datagram is cut first, so the bar, the text and the head are all looked
// for in the kept part only. A bar beyond the cut or behind a zero byte does not count.
std::optional<LtcLinkReading> LtcLinkCodec::parseReading(std::string_view datagram)
{
    const auto kept = keptPart(datagram);
    // The first bar ends the head, so the track name may itself contain bars.
    const auto bar = kept.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    const auto text = kept.substr(bar + 1);
    // An empty text is valid, so a reading without a track name passes.
    if (!isUtf8(text))
        return std::nullopt;
    auto reading = readHead(kept.substr(0, bar));
    if (reading)
        reading->text = std::string(text);
    return reading;
}

std::string LtcLinkCodec::formatAnswer(double frameRate)
{
    // NaN fails the first comparison and infinity the second test, so both are answered with 25
    // just like zero and negative rates.
    const double answered = frameRate > 0.0 && std::isfinite(frameRate) ? frameRate : 25.0;
    // A first call without a buffer only measures. The string then gets one more byte for the
    // terminating zero that snprintf writes, and the final resize removes it: 25 gives "TVRN_FPS/2
    // 25.000000".
    const int length = std::snprintf(nullptr, 0, "TVRN_FPS/2 %.6f", answered);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "TVRN_FPS/2 %.6f", answered);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// `text` has to end with a zero byte, since sscanf reads up to it. Characters after the number are
// not looked at.
std::optional<double> LtcLinkCodec::parseAnswer(const char* text)
{
    double rate = 0.0;
    if (std::sscanf(text, "TVRN_FPS/2 %lf", &rate) != 1)
        return std::nullopt;
    // Written as a negated range so that NaN, which %lf can read, fails too: every comparison with
    // NaN is false.
    if (!(rate > 0.0 && rate < 121.0))
        return std::nullopt;
    return rate;
}

// The result is an exclusive limit for frame numbers, as inRange expects it.
int LtcLinkCodec::frameLimit(double frameRate)
{
    // Rounds to the nearest whole number, halves upwards for positive rates: 23.976 gives 24 and
    // 29.97 gives 30. 1.4 gives 1, so only frame 0 is left, while 1.5 gives 2.
    const auto rounded = std::lround(frameRate);
    return rounded < 2 ? 1 : static_cast<int>(rounded);
}
} // namespace tvrn
