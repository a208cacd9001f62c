/*
 * Holds the fast record reader to the results of JUCE's parser and the legacy decoders. Each test
 * feeds JSON texts to one helper, which reads a text both ways, once as a cue record and once as a
 * track record, and compares the decoded members. The fast reader may also answer askJuce, which
 * the helper accepts without comparing, so tests that care where that line runs check the returned
 * outcome too. Fixed texts cover the edges, and seeded random records cover combinations of them.
 */
#include "model/FastRecordReader.h"

#include "shared/JsonText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

namespace tvrn
{
namespace
{
// Every member in an exact text form: doubles in hexadecimal, so -0.0 and 0.0 differ.
std::string number(const std::optional<double>& value)
{
    // A missing value gets its own word, so it cannot pass for a zero.
    if (!value)
        return "none";
    // Hexadecimal output loses no bits: 1.5 prints as 0x1.8p+0 with glibc. The longest finite
    // double takes about 24 characters, well within the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%a", *value);
    return text;
}

std::string described(const legacy::CueRecordValues& values)
{
    const CueEvent& cue = values.cue;
    std::string text = "cueNumber=" + number(cue.cueNumber) + " name=" + cue.name +
                       " fade=" + number(cue.fadeTime) + " duration=" + number(values.storedDuration) +
                       " tags=";
    // Brackets keep the tags "a" and "b" apart from a single "ab", and make blanks and empty tags
    // visible.
    for (const auto& tag : cue.tags)
        text += "[" + tag + "]";
    for (const auto& [key, event] : cue.gma3Events)
        text += " event " + key + "{" + event.role + "|" + event.gma3EventAddress + "|" +
                event.gma3CueAddress + "|" + event.gma3CueGUID + "|" + event.token + "|" + event.status +
                "|" + number(event.time) + "}";
    // A missing token prints as "-" and an empty one as nothing, so the two differ. A target cue
    // that is present without a number prints "target none", unlike "no target".
    if (cue.command)
        text += " command{" + cue.command->token.value_or("-") + "|" + cue.command->endToken.value_or("-") +
                "|" + (cue.command->hasTargetCue ? "target " + number(cue.command->targetCue) : "no target") +
                "}";
    return text;
}

std::string described(const SequenceTrack& track)
{
    return "type=" + (track.type ? std::to_string(static_cast<int>(*track.type)) : std::string("none")) +
           " name=" + track.name + " num=" + number(track.num) + " page=" + number(track.page) +
           " exec=" + number(track.exec) + " tc=" + track.tc + " gma3=" + track.gma3TrackGUID + "|" +
           track.gma3TrackAddress + "|" + track.gma3SequenceGUID + "|" + track.gma3SequenceAddress + "|" +
           track.gma3TimecodeGUID + "|" + track.gma3TimecodeAddress;
}

// The record through the fast reader and through JUCE's values and the legacy decoders, as a cue
// record and as a track record: the same decoded members, or no object from both, wherever the fast
// reader does not leave the text to JUCE. Answers the outcome as a cue record.
FastRecordReader::Outcome expectSameAsSlowPath(FastRecordReader& reader, const std::string& text)
{
    using Outcome = FastRecordReader::Outcome;
    const auto parsed = legacy::parseObject(text);
    legacy::CueRecordValues cue;
    const auto cueOutcome = reader.cue(text, cue);
    // Decoded must coincide with a parsed object, and noObject with none. An askJuce answer passes
    // unchecked, so a reader that always gave it would satisfy this helper; the callers' outcome
    // checks guard against that.
    if (cueOutcome != Outcome::askJuce)
    {
        EXPECT_EQ(cueOutcome == Outcome::decoded, parsed.has_value()) << text;
    }
    // A wrong outcome was already reported above without ending the function, so parsed is tested
    // again before it is dereferenced.
    if (cueOutcome == Outcome::decoded && parsed)
    {
        const auto slow = legacy::decodeCueRecord(*parsed);
        // The text tells -0.0 from 0.0, which == takes as equal, and shows the differing member
        // when the check fails.
        EXPECT_EQ(described(cue), described(slow)) << text;
        EXPECT_TRUE(cue.cue == slow.cue && cue.storedDuration == slow.storedDuration) << text;
    }
    // The same text goes through the same reader again, whatever kind of record it was meant to
    // be, so anything left over from the cue call would show here.
    SequenceTrack track;
    const auto trackOutcome = reader.track(text, track);
    if (trackOutcome != Outcome::askJuce)
    {
        EXPECT_EQ(trackOutcome == Outcome::decoded, parsed.has_value()) << text;
    }
    if (trackOutcome == Outcome::decoded && parsed)
    {
        const auto slow = legacy::decodeTrack({}, *parsed, false);
        EXPECT_EQ(described(track), described(slow)) << text;
        EXPECT_TRUE(track == slow) << text;
    }
    return cueOutcome;
}

TEST(FastRecordReaderTest, RecordsDecodeAsThroughJucesValues)
{
    const std::string records[] = {
        R"({"cueNumber": 1.5, "name": "Intro", "fadeTime": 2, "duration": 0.0004, "tags": ["a", " b ", "", 5, "  "],
            "gma3Sync": {"events": {"go": {"time": 12.25, "gma3CueGUID": "G", "status": "ok", "token": "t"},
                                    "end": {"role": "end", "time": "3.5"}, "bad": 5}},
            "command": {"token": "Go+", "endToken": "", "targetCue": null}})",
        R"({"cueNumber": "  7 ", "name": 12, "fadeTime": true, "command": {"targetCue": 3}, "tags": "x"})",
        R"({"cueNumber": -0, "fadeTime": -0.0, "duration": 2147483648, "name": 2.5, "command": {"token": 5}})",
        R"({"cueNumber": 1e5, "fadeTime": 1.2345678901234567890123, "name": false, "duration": "1e400"})",
        R"({"cueNumber": "nan", "fadeTime": "inf", "name": null, "command": 5, "gma3Sync": []})",
        R"({"cueNumber": 1, "cueNumber": 2, "name": "a", "name": "b", "tags": ["x"], "tags": 1})",
        R"({"gma3Sync": {"events": {"go": {"time": 1}}}, "gma3Sync": {"other": 1}})",
        R"({"gma3Sync": {"events": {"go": {"time": 1}, "go": 7, "x": {"role": 1.5}}}})",
        R"({"command": {"token": "a"}, "command": {"endToken": "b", "token": ""}})",
        R"({"type": 2, "name": "Seq", "num": 3, "page": "1", "exec": 201.5, "tc": "{TC}",
            "gma3Sync": {"gma3": {"gma3TrackGUID": "T", "gma3TrackAddress": 5, "gma3SequenceGUID": "S",
                                   "gma3SequenceAddress": null, "gma3TimecodeGUID": "C", "gma3TimecodeAddress": "A"}}})",
        R"({"type": 8.9, "gma3Sync": {"gma3": {"gma3TrackGUID": "T"}, "gma3": 1}})",
        R"({"type": -0.5, "gma3Sync": {"gma3": {"gma3TrackGUID": "T"}}, "gma3Sync": 1})",
        R"({"type": 9, "name": "caf\u00e9 \ud83c\udfb5", "tc": "\u20ac"})",
        R"({"type": "3", "unused": {"deep": [1, 2.5, {"e": -1e-3}]}, "num": 4})",
        // Texts JUCE's parser alone reads or refuses.
        R"({"name": {"an": "object"}})",
        R"({"name": [1]})",
        R"({"": 1, "name": "x"})",
        R"({"name": "a\u0000b"})",
        R"({"num": 12345678901234567890123})",
        R"({"name": 'single'})",
        R"({"name": "x",})",
        "{\"name\": \"\xff\"}",
        R"({"name": "\ud800"})",
        "{} trailing",
        "{\"name\":\x0b\"x\"}",
        // No objects.
        "",
        "[]",
        "[{\"name\": 1}]",
        "5",
        "\"text\"",
        "null",
        "{",
        "garbage",
    };
    FastRecordReader reader;
    // The eight are the first five records, the full track record, the one with type 9 and the one
    // with type "3". Adding a record that decodes means raising the expected count.
    int decoded = 0;
    for (const auto& text : records)
        decoded += expectSameAsSlowPath(reader, text) == FastRecordReader::Outcome::decoded ? 1 : 0;
    // All but those with a repeated name, the texts left to JUCE and those that are no objects.
    EXPECT_EQ(decoded, 8);
}

TEST(FastRecordReaderTest, TextsJuceReadsAloneAreLeftToIt)
{
    FastRecordReader reader;
    for (const char* text :
         {R"({"name": {"an": "object"}})", R"({"": 1})", R"({"name": "a\u0000b"})",
          R"({"x": 99999999999999999999})", R"({"x": 'y'})", "{} x", R"({"name": "\udc00"})"})
        EXPECT_EQ(expectSameAsSlowPath(reader, text), FastRecordReader::Outcome::askJuce) << text;
    // Nesting up to the limit is read here; one level deeper is left to the reader that refuses it.
    const auto nested = [](int depth)
    { return "{\"name\": \"n\", \"x\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; };
    // The outer object is one level and the arrays supply the rest: nested(3) gives "x": [[]]
    // inside the object, three levels. The depth must be at least 2, since with 1 the member "x"
    // would have no value.
    EXPECT_EQ(expectSameAsSlowPath(reader, nested(maximumJsonDepth)), FastRecordReader::Outcome::decoded);
    EXPECT_EQ(expectSameAsSlowPath(reader, nested(maximumJsonDepth + 1)), FastRecordReader::Outcome::askJuce);
    // The helper also checks that JUCE's side finds no object in these.
    for (const char* text : {"", "[]", "5"})
        EXPECT_EQ(expectSameAsSlowPath(reader, text), FastRecordReader::Outcome::noObject) << text;
}

// Integers of up to 18 digits are read as JUCE reads them, longer ones are left to it (it wraps
// them); a character 0 is found in names as in strings, and a text that only looks like its escape
// is read here.
TEST(FastRecordReaderTest, IntegersAndEscapesAtTheEdgesOfWhatIsReadHere)
{
    using Outcome = FastRecordReader::Outcome;
    // Digits decide, not the range of the type: 9223372036854775807 fits a signed 64-bit integer
    // but has 19 digits, so it goes to JUCE. The minus sign does not count, so -999999999999999999
    // is still decoded. In the last case the text holds two backslashes, an escaped backslash
    // followed by the plain letters u0000.
    const std::pair<const char*, Outcome> cases[] = {
        {R"({"cueNumber": 999999999999999999, "name": -999999999999999999})", Outcome::decoded},
        {R"({"cueNumber": 2147483647, "name": -2147483648, "fadeTime": 2147483648})", Outcome::decoded},
        {R"({"cueNumber": -2147483649, "name": 4294967296, "duration": -0})", Outcome::decoded},
        {R"({"cueNumber": 1000000000000000000})", Outcome::askJuce},
        {R"({"name": -1000000000000000000})", Outcome::askJuce},
        {R"({"name": 9223372036854775807})", Outcome::askJuce},
        {R"({"name": 18446744073709551615})", Outcome::askJuce},
        {R"({"name\u0000": 1})", Outcome::askJuce},
        {R"({"name": "a\\u0000b", "tags": ["\\u0000"]})", Outcome::decoded},
    };
    FastRecordReader reader;
    for (const auto& [text, outcome] : cases)
        EXPECT_EQ(expectSameAsSlowPath(reader, text), outcome) << text;
}

// Decimals of up to 15 digits, and longer ones or ones with an exponent, read as JUCE reads them.
TEST(FastRecordReaderTest, DecimalsOnBothSidesOfFifteenDigitsDecodeAsThroughJucesValues)
{
    FastRecordReader reader;
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and the tiny tail in the next
    // entry lifts it just above the tie. The last two lie at the largest and smallest magnitudes a
    // double can hold. Whatever JUCE makes of them is the expected value.
    for (const char* number :
         {"0.123456789012345", "-1234567.89012345", "99999999999999.9", "0.1234567890123456",
          "9007199254740993.0", "9007199254740993.00000000001", "0.000000000000001", "1.5e3", "-0.0", "2.0",
          "0.30000000000000004", "1.7976931348623157e308", "4.9e-324"})
    {
        // The number stands both at the top level and three objects further down, so both places
        // are checked.
        const std::string text = std::string(R"({"cueNumber": )") + number +
                                 R"(, "gma3Sync": {"events": {"go": {"time": )" + number + "}}}}";
        EXPECT_EQ(expectSameAsSlowPath(reader, text), FastRecordReader::Outcome::decoded) << text;
    }
}

// A text whose string has room for simdjson's padding is read in place, with what it reads and
// leaves to JUCE unchanged.
TEST(FastRecordReaderTest, TextsWithRoomAfterThemReadAsTextsWithout)
{
    FastRecordReader reader;
    // The text with a real zero byte needs its length of 15 spelled out, or the string would end
    // at that byte.
    const std::string texts[] = {
        R"({"cueNumber": 2.5, "name": "Verse", "gma3Sync": {"events": {"go": {"time": 1.25, "token": "t"}}}})",
        R"({"name": "caf\u00e9", "tags": ["\ud83c\udfb5"]})",
        R"({"name": "a\u0000b"})",
        std::string("{\"name\": \"a\0b\"}", 15),
        R"({"num": 12345678901234567890123})",
        "[1]",
    };
    for (const auto& text : texts)
    {
        // Reserving comes before the assignment, because a string built directly as a copy need
        // not have spare room. The assertion below confirms the room is still there, without which
        // both reads could take the same route.
        std::string roomy;
        roomy.reserve(text.size() + 256);
        roomy = text;
        ASSERT_GE(roomy.capacity(), roomy.size() + 64);
        EXPECT_EQ(expectSameAsSlowPath(reader, roomy), expectSameAsSlowPath(reader, text)) << text;
    }
}

// Random records from the keys the decoders read, with values of every kind, from a fixed seed.
TEST(FastRecordReaderTest, RandomRecordsDecodeAsThroughJucesValues)
{
    // Names are drawn independently, so repeated and misplaced ones turn up as well.
    const char* keys[] = {"cueNumber", "name",   "fadeTime", "duration", "tags",     "command",
                          "gma3Sync",  "events", "gma3",     "token",    "endToken", "targetCue",
                          "time",      "role",   "status",   "type",     "num",      "gma3TrackGUID",
                          "tc",        "other",  ""};
    const char* values[] = {"0",
                            "-0",
                            "7",
                            "-2147483649",
                            "2147483648",
                            "1.5",
                            "-0.0",
                            "1e-7",
                            "6.02E23",
                            "0e400",
                            "12345.678e-3",
                            "0.000000000000000000012",
                            "5e-22",
                            "123456789012345.5",
                            "1.00000000000000000001",
                            "123456789012345678901",
                            "\"\"",
                            "\" 3 \"",
                            "\"x\\ty\"",
                            "\"\\u00fc\"",
                            "\"\\u0000\"",
                            "true",
                            "false",
                            "null",
                            "[]",
                            "{}",
                            "[\"a\", 1, \" b \"]",
                            "[[], {}, [1.25e0, {\"a\": [], \"b\": {}}], 0.1]"};
    // The standard fixes this generator's sequence, and taking remainders instead of using a
    // library distribution keeps the records the same on every platform.
    std::mt19937 random(4142);
    FastRecordReader reader;
    // A std::function, because the lambda calls itself through the captured variable.
    std::function<std::string(int)> object = [&](int depth)
    {
        std::string text = "{";
        const int count = static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i)
        {
            text += std::string(i > 0 ? ", " : "") + "\"" + keys[random() % std::size(keys)] + "\": ";
            // About one value in three is a nested object until depth 3, so generated objects go
            // at most four deep, plus the nesting inside a listed value.
            text += depth < 3 && random() % 3 == 0 ? object(depth + 1) : values[random() % std::size(values)];
        }
        return text + "}";
    };
    // Stops at the first failing record, so one fault does not print thousands of messages.
    for (int round = 0; round < 20000 && !HasFailure(); ++round)
        expectSameAsSlowPath(reader, object(0));
}
} // namespace
} // namespace tvrn
