/*
 * Pins the text exchanged as datagrams and the packed form of a timecode, each against literal
 * values. format() takes the time already packed by LtcTimecode::pack() and writes its fields out
 * in decimal, while parseAnswer() yields a frame rate or nothing. A change to the field order, the
 * tag or the bit layout shows up here first.
 */
#include "LtcDatagram.h"
#include "LtcTimecode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tvrn::ltc;

namespace
{
const std::string instance = "0123456789abcdef0123456789abcdef";
}

TEST(LtcDatagram, FormatsTheReadingWithTheTrackNameAfterTheFirstBar)
{
    EXPECT_EQ(LtcDatagram::format(instance, 0, 0, false, 25.0, "Unnamed LTC Track"),
              "TVRN_LTC/2 0123456789abcdef0123456789abcdef 0 0 0 0 0 0 0 25.000000|Unnamed LTC Track");

    // The largest 64-bit sequence number must not turn negative, and the name keeps its own bar
    // and trailing space, so a reader has to split at the first bar.
    const auto packed = LtcTimecode{23, 59, 58, 29, true, true}.pack();
    EXPECT_EQ(LtcDatagram::format(instance, 18446744073709551615ull, packed, true, 29.97, "Drums | LTC 2 "),
              "TVRN_LTC/2 0123456789abcdef0123456789abcdef 18446744073709551615 23 59 58 29 1 1 "
              "29.970000|Drums | LTC 2 ");

    // The time fields repeat the last reading whether or not it is still valid.
    const auto unlocked = LtcTimecode{1, 2, 3, 4, false, false}.pack();
    EXPECT_EQ(LtcDatagram::format(instance, 9, unlocked, false, 120.999999, ""),
              "TVRN_LTC/2 0123456789abcdef0123456789abcdef 9 1 2 3 4 0 0 120.999999|");
}

TEST(LtcDatagram, TakesOnlyAnswersWithTheTagAndARateBelow121)
{
    // Zero and 121 are both outside the range, text after the number is ignored, and the tag is
    // case-sensitive.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"TVRN_FPS/2 29.970000", 29.97},
        {"TVRN_FPS/2 25.000000", 25.0},
        {"TVRN_FPS/2 120.999", 120.999},
        {"TVRN_FPS/2 0.5", 0.5},
        {"TVRN_FPS/2 30 and more", 30.0},
        {"TVRN_FPS/2 0", std::nullopt},
        {"TVRN_FPS/2 0.000000", std::nullopt},
        {"TVRN_FPS/2 121", std::nullopt},
        {"TVRN_FPS/2 -25", std::nullopt},
        {"TVRN_FPS/2 nan", std::nullopt},
        {"TVRN_FPS/2 inf", std::nullopt},
        {"TVRN_FPS/2 fast", std::nullopt},
        {"TVRN_FPS/2 ", std::nullopt},
        {"TVRN_FPS/1 25", std::nullopt},
        {"tvrn_fps/2 25", std::nullopt},
        {"25.000000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, rate] : cases)
        EXPECT_EQ(LtcDatagram::parseAnswer(text), rate) << '"' << text << '"';
    // A megabyte of brackets, without and with the tag, has to end in a plain refusal.
    const std::string brackets(1 << 20, '[');
    EXPECT_EQ(LtcDatagram::parseAnswer(brackets.c_str()), std::nullopt);
    EXPECT_EQ(LtcDatagram::parseAnswer(("TVRN_FPS/2 " + brackets).c_str()), std::nullopt);
}

TEST(LtcTimecode, PacksTheFieldsIntoTheirBits)
{
    const LtcTimecode time{23, 59, 58, 29, true, true};
    // One byte per field from the top: 0x17 is 23, 0x3B is 59, 0x3A is 58 and 0x1D is 29. The
    // leading 3 is both flags, locked in bit 33 and drop-frame in bit 32.
    EXPECT_EQ(time.pack(), 0x3'17'3B'3A'1Dull);
    EXPECT_EQ(LtcTimecode::unpack(time.pack()), time);
    EXPECT_EQ(LtcTimecode{}.pack(), 0u);
    EXPECT_EQ(LtcTimecode::unpack(0x2'01'00'00'02ull), (LtcTimecode{1, 0, 0, 2, false, true}));
}
