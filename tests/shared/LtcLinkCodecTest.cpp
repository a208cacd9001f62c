/*
 * Tests the text datagrams of LtcLinkCodec in both directions: readings are written and read back,
 * and answers carrying a frame rate are formatted. A reading is a head of space-separated fields,
 * then a bar, then free text. The tests start from one good set of fields and change one thing at
 * a time, so a refusal points at that change. Limits are checked from both sides, as is the cut of
 * an overlong datagram at 255 bytes.
 */
#include "shared/LtcLinkCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
namespace
{
const std::string token = "0123456789abcdef0123456789abcdef";

// The fields of a good head, in order: tag, token, sequence, h, m, s, f, drop, valid, rate.
using Fields = std::vector<std::string>;
const Fields goodFields = {"TVRN_LTC/2", token, "7", "10", "20", "30", "12", "0", "1", "25.000000"};

std::string datagram(const Fields& fields, const std::string& text = "Stage")
{
    std::string head;
    for (const auto& field : fields)
        head += (head.empty() ? "" : " ") + field;
    return head + "|" + text;
}

// Takes the fields by value, so goodFields stays as it is and calls can be nested: with(6, "23",
// with(9, "24.000000")) replaces both the frame and the rate.
Fields with(std::size_t index, const std::string& value, Fields fields = goodFields)
{
    fields[index] = value;
    return fields;
}

// Token and sequence are the same as in goodFields; the rest comes from the caller.
LtcLinkReading reading(int h, int m, int s, int f, bool drop, bool valid, double rate, std::string text)
{
    LtcLinkReading r;
    r.token = token;
    r.sequence = 7;
    r.hours = h;
    r.minutes = m;
    r.seconds = s;
    r.frames = f;
    r.dropFrame = drop;
    r.valid = valid;
    r.frameRate = rate;
    r.text = std::move(text);
    return r;
}

// A datagram of exactly `size` bytes whose text is `filler` repeated and then ASCII padding.
std::string datagramOfSize(std::size_t size, const std::string& text)
{
    auto bytes = datagram(goodFields, text);
    // Pads up to size, but would also cut a longer datagram, so size has to be at least that of
    // the head and the text together.
    bytes.resize(size, 'x');
    return bytes;
}
} // namespace

TEST(LtcLinkCodec, ReadsBackEveryReadingItWrites)
{
    // The texts test the edges of the free part: bars after the first belong to the text, trailing
    // spaces are kept, and it may be empty. The rates have no more than six decimals, which is
    // what the head carries, so they compare equal after the round trip.
    const LtcLinkReading cases[] = {
        reading(10, 20, 30, 12, false, true, 25.0, "Stage"),
        reading(23, 59, 59, 29, true, true, 29.97, "Drums | LTC 2 "),
        reading(0, 0, 0, 0, false, false, 25.0, ""),
        reading(1, 2, 3, 23, false, true, 24.0, "B\xC3\xBChne \xF0\x9F\x8E\xAD"),
        reading(12, 0, 0, 119, false, true, 120.0, "|||"),
    };
    for (const auto& c : cases)
    {
        const auto text = LtcLinkCodec::formatReading(c);
        EXPECT_EQ(LtcLinkCodec::parseReading(text), c) << text;
    }
    auto largest = reading(1, 1, 1, 1, false, true, 25.0, "x");
    // The largest 64-bit value would lose digits if the sequence passed through a double or a
    // signed integer.
    largest.sequence = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(LtcLinkCodec::formatReading(largest),
              "TVRN_LTC/2 " + token + " 18446744073709551615 1 1 1 1 0 1 25.000000|x");
    EXPECT_EQ(LtcLinkCodec::parseReading(LtcLinkCodec::formatReading(largest)), largest);
}

// Each pair sits on both sides of one limit: the first is read, the second is not.
TEST(LtcLinkCodec, TakesEveryFieldUpToItsLimitAndNotBeyond)
{
    // The frame limit depends on the rate rounded to a whole number: 29.97 counts 30 frames, so 29
    // is the last one, and 1.49 counts one, so only frame 0 exists. The rate cases use frame 0 so
    // that the rate alone decides. 18446744073709551616 is 2^64, one more than the sequence can
    // hold.
    const struct
    {
        const char* limit;
        Fields inside, outside;
    } cases[] = {
        {"hours", with(3, "23"), with(3, "24")},
        {"minutes", with(4, "59"), with(4, "60")},
        {"seconds", with(5, "59"), with(5, "60")},
        {"frames at 25", with(6, "24"), with(6, "25")},
        {"frames at 24", with(6, "23", with(9, "24.000000")), with(6, "24", with(9, "24.000000"))},
        {"frames at 29.97", with(6, "29", with(9, "29.970000")), with(6, "30", with(9, "29.970000"))},
        {"frames below 2 fps", with(6, "0", with(9, "1.490000")), with(6, "1", with(9, "1.490000"))},
        {"drop", with(7, "1"), with(7, "2")},
        {"valid", with(8, "1"), with(8, "2")},
        {"rate high", with(6, "0", with(9, "120.999999")), with(6, "0", with(9, "121.000000"))},
        {"rate low", with(6, "0", with(9, "0.000001")), with(6, "0", with(9, "0.000000"))},
        {"token length", with(1, std::string(79, 'a')), with(1, std::string(80, 'a'))},
        {"sequence", with(2, "18446744073709551615"), with(2, "18446744073709551616")},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(LtcLinkCodec::parseReading(datagram(c.inside))) << c.limit;
        EXPECT_FALSE(LtcLinkCodec::parseReading(datagram(c.outside))) << c.limit;
    }
}

TEST(LtcLinkCodec, ReadsNothingOfAMalformedDatagram)
{
    // The names leave out the tag: a good head has the tag and nine values, this one lacks the
    // last and the next has one too many.
    Fields eight(goodFields.begin(), goodFields.end() - 1);
    Fields ten = goodFields;
    ten.push_back("1");
    // 4294967296 is 2^32 and would wrap to hour 0 in 32 bits, so overflow has to be noticed, not
    // just the range. "1e3" is 1000, beyond the highest rate. The zero byte goes in at offset 14,
    // three characters into the token, and must not pass as the end of the datagram.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no bar", datagram(goodFields).substr(0, datagram(goodFields).find('|'))},
        {"empty", ""},
        {"older tag", datagram(with(0, "TVRN_LTC/1"))},
        {"tag in lower case", datagram(with(0, "tvrn_ltc/2"))},
        {"longer tag", datagram(with(0, "TVRN_LTC/20"))},
        {"answer tag", "TVRN_FPS/2 25.000000|"},
        {"eight fields", datagram(eight)},
        {"ten fields", datagram(ten)},
        {"two spaces", datagram(with(2, " 7"))},
        {"leading space", " " + datagram(goodFields)},
        {"space before the bar", datagram(with(9, "25.000000 "))},
        {"tab for a space", datagram(with(2, "7\t10"))},
        {"control byte in the token", datagram(with(1, "abc\x01"))},
        {"non-ASCII token", datagram(with(1, "caf\xC3\xA9"))},
        {"plus sign", datagram(with(3, "+1"))},
        {"minus sign", datagram(with(3, "-1"))},
        {"hex", datagram(with(3, "0x1"))},
        {"trailing letters", datagram(with(3, "1h"))},
        {"overflowing hours", datagram(with(3, "4294967296"))},
        {"negative rate", datagram(with(9, "-25.000000"))},
        {"rate not a number", datagram(with(9, "nan"))},
        {"infinite rate", datagram(with(9, "inf"))},
        {"rate with exponent out of range", datagram(with(9, "1e3"))},
        {"rate with letters", datagram(with(9, "25fps"))},
        {"zero byte in the head", datagram(goodFields).insert(14, 1, '\0')},
        {"byte FF in the text", datagram(goodFields, "St\xFF"
                                                     "age")},
        {"lone continuation byte", datagram(goodFields, "\x80")},
        {"overlong slash", datagram(goodFields, "\xC0\xAF")},
        {"surrogate", datagram(goodFields, "\xED\xA0\x80")},
        {"beyond U+10FFFF", datagram(goodFields, "\xF4\x90\x80\x80")},
        {"unfinished character at the end", datagram(goodFields, "Caf\xC3")},
        {"over-long head", datagram(with(1, std::string(300, 'a')))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(LtcLinkCodec::parseReading(c.bytes)) << c.what;
}

TEST(LtcLinkCodec, EndsTheTextAtTheFirstZeroByte)
{
    // The length of 7 keeps the zero and the FF in the string. FF is never valid UTF-8, so the
    // reading succeeds only if nothing after the zero is checked.
    const auto parsed = LtcLinkCodec::parseReading(datagram(goodFields, std::string("Stage\0\xFF", 7)));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->text, "Stage");
}

// A receiver keeps 255 bytes: a longer track name is cut there, never inside a character.
TEST(LtcLinkCodec, CutsAnOverlongDatagramAtTheLastWholeCharacter)
{
    // Includes the bar, which makes 72 bytes here and leaves 183 of the 255 for the text.
    const auto head = datagram(goodFields, "").size();
    EXPECT_EQ(LtcLinkCodec::parseReading(datagramOfSize(255, ""))->text, std::string(255 - head, 'x'));
    EXPECT_EQ(LtcLinkCodec::parseReading(datagramOfSize(4000, ""))->text, std::string(255 - head, 'x'));

    // Characters of two, three and four bytes, with the cut after each of their bytes in turn. For
    // the three-byte one with two bytes kept, before has 183 - 2 = 181 letters, and the text has
    // to come back as those 181 alone.
    for (const std::string character : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xAD"})
        for (std::size_t inside = 1; inside <= character.size(); ++inside)
        {
            // The character's first `inside` bytes fall within the 255 kept.
            const std::string before(255 - head - inside, 'y');
            // The two extra letters push the datagram over 255 bytes even when the whole character
            // fits, so the cut takes place in every round.
            const auto bytes = datagram(goodFields, before + character + "zz");
            const auto parsed = LtcLinkCodec::parseReading(bytes);
            ASSERT_TRUE(parsed) << character.size() << " bytes, " << inside << " kept";
            EXPECT_EQ(parsed->text, inside == character.size() ? before + character : before)
                << character.size() << " bytes, " << inside << " kept";
        }

    // The same split in a datagram that was not cut is a broken character, not a cut one.
    const std::string before(255 - head - 1, 'y');
    // 72 + 182 + 1 is exactly 255 bytes, so nothing is cut and the half character counts as an
    // error of the sender.
    EXPECT_FALSE(LtcLinkCodec::parseReading(datagram(goodFields, before + "\xC3")));
    // Whatever is invalid before the cut stays invalid.
    EXPECT_FALSE(LtcLinkCodec::parseReading(datagramOfSize(300, "\xFF")));
}

TEST(LtcLinkCodec, AnswersWithTheRateOrWith25)
{
    // A rate that is zero, negative, NaN or infinite is answered with 25, so the answer always
    // holds a usable number.
    const std::pair<double, const char*> cases[] = {
        {29.97, "TVRN_FPS/2 29.970000"},
        {24.0, "TVRN_FPS/2 24.000000"},
        {30.0, "TVRN_FPS/2 30.000000"},
        {0.0, "TVRN_FPS/2 25.000000"},
        {-30.0, "TVRN_FPS/2 25.000000"},
        {std::nan(""), "TVRN_FPS/2 25.000000"},
        {std::numeric_limits<double>::infinity(), "TVRN_FPS/2 25.000000"},
    };
    for (const auto& [rate, text] : cases)
    {
        EXPECT_EQ(LtcLinkCodec::formatAnswer(rate), text) << rate;
        // Checks that the answer is accepted, not which rate is read from it.
        EXPECT_TRUE(LtcLinkCodec::parseAnswer(text));
    }
}

TEST(LtcLinkCodec, CountsFramesOfTheRoundedRateAndAtLeastOne)
{
    // 24.49 rounds down and 1.5 up. The count is one more than the highest frame number, so
    // 120.999 allows frames 0 to 120.
    const std::pair<double, int> cases[] = {{25.0, 25}, {29.97, 30}, {23.976, 24}, {24.49, 24},
                                            {1.49, 1},  {1.5, 2},    {0.5, 1},     {120.999, 121}};
    for (const auto& [rate, frames] : cases)
        EXPECT_EQ(LtcLinkCodec::frameLimit(rate), frames) << rate;
}
} // namespace tvrn
