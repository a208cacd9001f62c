/*
 * Checks how stored JSON records are read and written: lenient property readers, decoders that
 * fill tracks, cues, timecodes and tombstones, and encoders that put values back into an existing
 * record. Results are often compared through oneLine, which parses and prints both sides alike, so
 * layout does not matter but the order of keys does. The encoder tests turn on one rule: an
 * encoder replaces or removes its own keys and leaves the others as they were. The round trip test
 * joins both halves, with Kind choosing the decoder, the encoder and the own keys.
 */
#include "model/LegacySchema.h"

#include <gtest/gtest.h>

#include <set>

namespace tvrn::legacy
{
namespace
{
// Text that is no object is reported as a failure, and the test runs on with a void var.
juce::var json(const std::string& text)
{
    auto parsed = parseObject(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(juce::var());
}

// JSON compared as values: both sides parsed and written on one line.
std::string oneLine(const std::string& text)
{
    return juce::JSON::toString(json(text), true).toStdString();
}

// A string literal converts equally well to std::string and to std::optional<std::string>, so
// without this overload a call with a literal would be ambiguous.
std::string oneLine(const char* text)
{
    return oneLine(std::string(text));
}

// Takes an encoder's result directly. A missing record fails the check and gives an empty text, so
// an empty optional is not dereferenced.
std::string oneLine(const std::optional<std::string>& text)
{
    EXPECT_TRUE(text.has_value());
    return text ? oneLine(*text) : std::string();
}

// A record whose "tags" nest arrays so deep that the record holds `depth` levels in all.
std::string recordNested(int depth)
{
    // The object is the first level, so depth 256 means 255 opening and 255 closing brackets.
    return "{\"tags\": " + std::string(static_cast<std::size_t>(depth - 1), '[') +
           std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
}

// Passed to the track decoder as the guid and to the cue encoder as the track a cue belongs to. It
// differs from the guids inside the records, so a mix-up would show.
const std::string trackGuid = "{6F1D1C7A-0B7E-4C35-9D3C-1A2B3C4D5E6F}";
const std::string itemGuid = "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}";

// Valid JSON is not enough: arrays, numbers, texts and null are refused because a record is an
// object. Nesting is accepted up to 256 levels. The last case is a text of 1048576 opening
// brackets, which a recursive parser without a limit would follow until the stack ran out.
TEST(LegacySchemaReaders, ParseObjectAcceptsOnlyObjects)
{
    struct Case
    {
        std::string text;
        bool isObject;
    };
    const Case cases[] = {{"", false},
                          {"{}", true},
                          {"  {\"a\": 1}\r\n", true},
                          {"[]", false},
                          {"[{}]", false},
                          {"12", false},
                          {"\"text\"", false},
                          {"null", false},
                          {"{\"a\": ", false},
                          {"{\"a\" 1}", false},
                          {"{\"name\": \"cut short", false},
                          {recordNested(256), true},
                          {recordNested(257), false},
                          {std::string(1 << 20, '['), false}};
    // The failure text is cut to 40 characters because the longest case holds over a million.
    for (const auto& c : cases)
        EXPECT_EQ(parseObject(c.text).has_value(), c.isObject) << c.text.substr(0, 40);
}

// Numbers, booleans and numeric text count as numbers. Text may have white space around it and use
// an exponent or a hex prefix, but it must be a number to its end, so "12abc" gives nothing rather
// than 12. A value that is not finite, such as "1e999", gives nothing, and neither does a decimal
// comma.
TEST(LegacySchemaReaders, NumericPropertyFollowsTheStoredNumberRules)
{
    struct Case
    {
        std::string value;
        std::optional<double> expected;
    };
    const Case cases[] = {{"12", 12.0},
                          {"-3.25", -3.25},
                          {"12345678901", 12345678901.0},
                          {"true", 1.0},
                          {"false", 0.0},
                          {"\"12\"", 12.0},
                          {"\" \\t12 \"", 12.0},
                          {"\"1e3\"", 1000.0},
                          {"\"0x10\"", 16.0},
                          {"\"-0.5\"", -0.5},
                          {"\"12abc\"", std::nullopt},
                          {"\"1,5\"", std::nullopt},
                          {"\"inf\"", std::nullopt},
                          {"\"nan\"", std::nullopt},
                          {"\"1e999\"", std::nullopt},
                          {"\"\"", std::nullopt},
                          {"\"   \"", std::nullopt},
                          {"null", std::nullopt},
                          {"[1]", std::nullopt},
                          {"{\"v\": 1}", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(numericProperty(json("{\"v\": " + c.value + "}"), "v"), c.expected) << c.value;

    // A missing key, a value that is no object and an array around an object all read as no
    // number.
    EXPECT_EQ(numericProperty(json("{\"w\": 1}"), "v"), std::nullopt);
    EXPECT_EQ(numericProperty(juce::var(12), "v"), std::nullopt);
    EXPECT_EQ(numericProperty(juce::JSON::parse("[{\"v\": 1}]"), "v"), std::nullopt);
}

// The value is cut towards zero before the range check: 3.9 becomes 3 and 8.99 becomes 8, while
// 0.5 and -0.5 both become 0 and fall out. Numeric text and true work too, but the name of a type,
// such as "Flash", does not.
TEST(LegacySchemaReaders, TrackTypeKeepsOnlyOneToEight)
{
    struct Case
    {
        std::string value;
        std::optional<TrackType> expected;
    };
    const Case cases[] = {{"3.9", TrackType::Temp},
                          {"\"4\"", TrackType::GoPlus},
                          {"true", TrackType::CueList},
                          {"8.99", TrackType::Command},
                          {"\" 6 \"", TrackType::TopRelease},
                          {"0", std::nullopt},
                          {"0.5", std::nullopt},
                          {"9", std::nullopt},
                          {"-1", std::nullopt},
                          {"-0.5", std::nullopt},
                          {"null", std::nullopt},
                          {"\"Flash\"", std::nullopt},
                          {"[2]", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(trackType(json("{\"type\": " + c.value + "}")), c.expected) << c.value;
    EXPECT_EQ(trackType(json("{}")), std::nullopt);
}

// Null, a missing key and a value that is no object give an empty text, so a caller cannot tell
// them from a stored empty one.
TEST(LegacySchemaReaders, StringPropertyGivesTextsAndNumbersAsText)
{
    const juce::var record = json(R"({"text": "Intro", "int": 12, "real": 2.5, "empty": "", "none": null})");
    EXPECT_EQ(stringProperty(record, "text"), "Intro");
    EXPECT_EQ(stringProperty(record, "int"), "12");
    EXPECT_EQ(stringProperty(record, "real"), "2.5");
    EXPECT_EQ(stringProperty(record, "empty"), "");
    EXPECT_EQ(stringProperty(record, "none"), "");
    EXPECT_EQ(stringProperty(record, "missing"), "");
    EXPECT_EQ(stringProperty(juce::var("Intro"), "text"), "");
}

// Trimming comes before the check for empty text, so the lone tab is dropped as well. The number 5
// and null are skipped, not turned into text. Duplicates stay, which is why "ref" appears twice.
TEST(LegacySchemaReaders, TagsAreTrimmedTextsInStoredOrder)
{
    const juce::var record = json(R"({"tags": [" ref ", "", 5, "copy", "ref", null, "\t"]})");
    EXPECT_EQ(tagsProperty(record), (std::vector<std::string>{"ref", "copy", "ref"}));
    // A text or an object in place of the array gives no tags, even when it holds a usable one.
    EXPECT_TRUE(tagsProperty(json(R"({"tags": "ref"})")).empty());
    EXPECT_TRUE(tagsProperty(json(R"({"tags": {"a": "ref"}})")).empty());
    EXPECT_TRUE(tagsProperty(json("{}")).empty());
}

// A command with an empty token and nothing else counts as no command. The key "targetCue" is
// enough to make one, even when its value is null or no number: hasTargetCue is then true while
// targetCue stays empty.
TEST(LegacySchemaReaders, CommandHoldsExactlyThePresentMembers)
{
    struct Case
    {
        std::string record;
        bool present;
        std::optional<std::string> token;
        std::optional<std::string> endToken;
        bool hasTarget;
        std::optional<double> target;
    };
    const Case cases[] = {
        {R"({})", false, {}, {}, false, {}},
        {R"({"command": "Goto"})", false, {}, {}, false, {}},
        {R"({"command": {}})", false, {}, {}, false, {}},
        {R"({"command": {"token": ""}})", false, {}, {}, false, {}},
        {R"({"command": {"targetCue": null}})", true, {}, {}, true, {}},
        {R"({"command": {"targetCue": "x"}})", true, {}, {}, true, {}},
        {R"({"command": {"token": "Goto", "targetCue": 3.5}})", true, "Goto", {}, true, 3.5},
        {R"({"command": {"token": "On", "endToken": "Off", "extra": 1}})", true, "On", "Off", false, {}},
    };
    for (const auto& c : cases)
    {
        const auto command = commandProperty(json(c.record));
        // ASSERT ends the test when the presence differs; the check after it skips the cases that
        // rightly have no command to look into.
        ASSERT_EQ(command.has_value(), c.present) << c.record;
        if (!command)
            continue;
        EXPECT_EQ(command->token, c.token) << c.record;
        EXPECT_EQ(command->endToken, c.endToken) << c.record;
        EXPECT_EQ(command->hasTargetCue, c.hasTarget) << c.record;
        EXPECT_EQ(command->targetCue, c.target) << c.record;
    }
}

// Values of an object come in stored order, not sorted by key: "z", "a", "m" give 1, 2, 3, whereas
// sorting would put 2 first. A number or a void value gives an empty list.
TEST(LegacySchemaReaders, CollectionValuesTakeArraysAndObjects)
{
    const auto fromArray = collectionValues(juce::JSON::parse("[1, \"a\", {}]"));
    ASSERT_EQ(fromArray.size(), 3u);
    EXPECT_EQ(fromArray[1].toString(), "a");

    const auto fromObject = collectionValues(json(R"({"z": 1, "a": 2, "m": 3})"));
    ASSERT_EQ(fromObject.size(), 3u);
    EXPECT_EQ(static_cast<int>(fromObject[0]), 1);
    EXPECT_EQ(static_cast<int>(fromObject[2]), 3);

    EXPECT_TRUE(collectionValues(juce::var(5)).empty());
    EXPECT_TRUE(collectionValues(juce::var()).empty());
}

// The stored guid "x" loses to the guid passed in, and the last argument becomes fromObjectCopy. A
// track's bindings sit in "gma3" inside "gma3Sync", one level deeper than those of a timecode.
TEST(LegacySchemaDecoders, TrackRecords)
{
    const std::string bound =
        R"({"guid": "x", "type": 1, "name": "Main", "num": 101, "page": "2", "exec": 201.5,
        "tc": "{TC}", "gma3Sync": {"schemaVersion": 1, "gma3": {"gma3TrackGUID": "tg", "gma3TrackAddress": "ta",
        "gma3SequenceGUID": "sg", "gma3SequenceAddress": "sa", "gma3TimecodeGUID": "cg",
        "gma3TimecodeAddress": "ca"}}})";
    const SequenceTrack track = decodeTrack(trackGuid, json(bound), true);
    EXPECT_EQ(track.guid, trackGuid);
    EXPECT_EQ(track.type, TrackType::CueList);
    EXPECT_EQ(track.name, "Main");
    EXPECT_EQ(track.num, 101.0);
    EXPECT_EQ(track.page, 2.0);
    EXPECT_EQ(track.exec, 201.5);
    EXPECT_EQ(track.tc, "{TC}");
    EXPECT_TRUE(track.fromObjectCopy);
    EXPECT_EQ(track.gma3TrackGUID, "tg");
    EXPECT_EQ(track.gma3TrackAddress, "ta");
    EXPECT_EQ(track.gma3SequenceGUID, "sg");
    EXPECT_EQ(track.gma3SequenceAddress, "sa");
    EXPECT_EQ(track.gma3TimecodeGUID, "cg");
    EXPECT_EQ(track.gma3TimecodeAddress, "ca");
    EXPECT_TRUE(track.items.empty());

    // Unusable values decode like missing ones: type 9 is out of range, "12abc" is no number, and
    // a "gma3Sync" or "gma3" that is no object counts as no binding.
    for (const std::string record : {R"({})", R"({"type": 9, "num": null, "page": [], "exec": "12abc",
                                               "gma3Sync": "bound", "tc": null})",
                                     R"({"gma3Sync": {"gma3": 5}})"})
    {
        const SequenceTrack empty = decodeTrack(trackGuid, json(record), false);
        EXPECT_EQ(empty.guid, trackGuid) << record;
        // The optionals are tested for presence, not value, so a number decoded as 0 would fail
        // here too.
        EXPECT_FALSE(empty.type || empty.num || empty.page || empty.exec) << record;
        EXPECT_TRUE(empty.name.empty() && empty.tc.empty() && empty.gma3TrackGUID.empty()) << record;
        EXPECT_FALSE(empty.fromObjectCopy);
    }
}

// Position and duration come from the arguments: the record says 99 but the cue gets 4. Among the
// events, "action" has an empty role and takes its key instead, "action-end" keeps its role "end",
// and "broken" is no object and is left out, so two remain.
TEST(LegacySchemaDecoders, CueRecords)
{
    const std::string record = R"({"cueNumber": 1.5, "name": "Intro", "fadeTime": "2", "position": 99,
        "trackGUID": "{OTHER}", "tags": ["ref"], "command": {"token": "Goto", "targetCue": null},
        "gma3Sync": {"events": {"action": {"role": "", "gma3EventAddress": "ea", "gma3CueAddress": "ca",
        "gma3CueGUID": "cg", "token": "Goto", "status": "synced", "time": 12.25},
        "action-end": {"role": "end", "time": "x"}, "broken": 5}}})";
    const CueEvent cue = decodeCue(itemGuid, json(record), 4.0, 2.0, false);
    EXPECT_EQ(cue.guid, itemGuid);
    EXPECT_EQ(cue.cueNumber, 1.5);
    EXPECT_EQ(cue.name, "Intro");
    EXPECT_EQ(cue.fadeTime, 2.0);
    EXPECT_EQ(cue.position, 4.0);
    EXPECT_EQ(cue.duration, 2.0);
    EXPECT_EQ(cue.tags, std::vector<std::string>{"ref"});
    ASSERT_TRUE(cue.command.has_value());
    EXPECT_EQ(cue.command->token, "Goto");
    // A set flag with an empty number stands for a stored null, as opposed to a missing key.
    EXPECT_TRUE(cue.command->hasTargetCue);
    EXPECT_FALSE(cue.command->targetCue.has_value());

    ASSERT_EQ(cue.gma3Events.size(), 2u);
    const EventBinding& action = cue.gma3Events.at("action");
    EXPECT_EQ(action.role, "action");
    EXPECT_EQ(action.gma3EventAddress, "ea");
    EXPECT_EQ(action.gma3CueAddress, "ca");
    EXPECT_EQ(action.gma3CueGUID, "cg");
    EXPECT_EQ(action.token, "Goto");
    EXPECT_EQ(action.status, "synced");
    EXPECT_EQ(action.time, 12.25);
    EXPECT_EQ(cue.gma3Events.at("action-end").role, "end");
    EXPECT_FALSE(cue.gma3Events.at("action-end").time.has_value());

    // An array in place of the events object gives no bindings, and a cue number that is no
    // numeric text stays unset.
    const CueEvent bare =
        decodeCue(itemGuid, json(R"({"cueNumber": "one", "gma3Sync": {"events": []}})"), 1.0, 0.5, true);
    EXPECT_FALSE(bare.cueNumber || bare.fadeTime || bare.command);
    EXPECT_TRUE(bare.name.empty() && bare.tags.empty() && bare.gma3Events.empty());
    EXPECT_TRUE(bare.fromObjectCopy);
    EXPECT_EQ(bare.duration, 0.5);
}

TEST(LegacySchemaDecoders, ShortStoredDurationOnlyWhileTheItemHasTheMinimumLength)
{
    struct Case
    {
        std::string stored;
        double length;
        double expected;
    };
    // Each limit from both sides: 0 and 1 ms for the stored length, 0.5 and 1.5 ms for the item.
    const Case cases[] = {{"0.0004", 0.001, 0.0004},     {"0.0004", 0.0014, 0.0004},
                          {"0.0004", 0.002, 0.002},      {"0", 0.001, 0.0},
                          {"0.001", 0.001, 0.001},       {"-0.0001", 0.001, 0.001},
                          {"\"0.0002\"", 0.001, 0.0002}, {"null", 0.001, 0.001},
                          {"0.0004", 0.0016, 0.0016},    {"0.0004", 0.0006, 0.0004},
                          {"0.0002", 0.0004, 0.0004},    {"0.0009", 0.0012, 0.0009},
                          {"0.001", 0.0012, 0.0012}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(
            decodeCue(itemGuid, json("{\"duration\": " + c.stored + "}"), 0.0, c.length, false).duration,
            c.expected)
            << c.stored << " " << c.length;
}

TEST(LegacySchemaDecoders, TimecodeRecords)
{
    const Timecode timecode = decodeTimecode("{TC}", json(R"({"name": "Show", "number": 3, "fps": 29.97,
        "folderTrackGUID": "{F}", "gma3Sync": {"gma3TimecodeGUID": "g", "gma3TimecodeAddress": "Timecode 3"}})"));
    EXPECT_EQ(timecode.guid, "{TC}");
    EXPECT_EQ(timecode.name, "Show");
    EXPECT_EQ(timecode.number, 3.0);
    EXPECT_EQ(timecode.fps, 29.97);
    EXPECT_EQ(timecode.folderTrackGUID, "{F}");
    EXPECT_EQ(timecode.gma3TimecodeGUID, "g");
    EXPECT_EQ(timecode.gma3TimecodeAddress, "Timecode 3");

    // False is read as the number 0, so fps is set here, whereas the empty text leaves the number
    // unset.
    const Timecode bare = decodeTimecode("{TC}", json(R"({"number": "", "fps": false, "gma3Sync": []})"));
    EXPECT_FALSE(bare.number.has_value());
    EXPECT_EQ(bare.fps, 0.0);
    EXPECT_TRUE(bare.gma3TimecodeGUID.empty());
}

// A non-empty "reaperTrackGUID" in the record wins over the key the tombstone is stored under; an
// empty or missing one gives way to the key. Timecode tombstones do the same with "timecodeGUID".
TEST(LegacySchemaDecoders, TombstonesFallBackToTheirKey)
{
    const std::string bound = R"("gma3Sync": {"gma3": {"gma3TrackGUID": "tg", "gma3SequenceGUID": "sg"}})";
    const auto own = decodeTombstone(
        "{KEY}", json(R"({"reaperTrackGUID": "{OWN}", "type": 8, "name": "Fx", )" + bound + "}"));
    EXPECT_EQ(own.reaperTrackGUID, "{OWN}");
    EXPECT_EQ(own.type, TrackType::Command);
    EXPECT_EQ(own.name, "Fx");
    EXPECT_EQ(own.gma3TrackGUID, "tg");
    EXPECT_EQ(own.gma3SequenceGUID, "sg");
    EXPECT_EQ(decodeTombstone("{KEY}", json(R"({"reaperTrackGUID": ""})")).reaperTrackGUID, "{KEY}");
    EXPECT_EQ(decodeTombstone("{KEY}", json("{}")).reaperTrackGUID, "{KEY}");

    const auto timecode = decodeTimecodeTombstone(
        "{KEY}",
        json(
            R"({"number": 2, "name": "B", "gma3Sync": {"gma3TimecodeGUID": "g", "gma3TimecodeAddress": "a"}})"));
    EXPECT_EQ(timecode.timecodeGUID, "{KEY}");
    EXPECT_EQ(timecode.number, 2.0);
    EXPECT_EQ(timecode.name, "B");
    EXPECT_EQ(timecode.gma3TimecodeGUID, "g");
    EXPECT_EQ(timecode.gma3TimecodeAddress, "a");
    EXPECT_EQ(decodeTimecodeTombstone("{KEY}", json(R"({"timecodeGUID": "{OWN}"})")).timecodeGUID, "{OWN}");
}

// Keys other parts wrote, with values JUCE 7 alone would not carry through a write and a read.
const std::string foreignKeys =
    R"("gma3Sync": {"schemaVersion": 1, "events": {"action": {"token": "Goto", "time": 0.30000000000000004}},
       "gma3": {"gma3TrackGUID": "tg"}}, "note": "Caf\u00e9 \ud83c\udfb5 \\ud83c", "big": 12345678901,
       "list": [1, 2.5, null, true, "x"], "whole": 3.0)";

// Foreign values survive a write and a read unchanged, emoji included.
void expectForeignKeysKept(const std::string& text)
{
    const juce::var record = json(text);
    // Both sides pass through the same parser and writer, so a value damaged alike on both would
    // still match in the loop. The checks after it therefore use fixed values.
    const juce::var original = json("{" + foreignKeys + "}");
    for (const char* key : {"gma3Sync", "big", "list", "whole"})
        EXPECT_EQ(juce::JSON::toString(objectProperty(record, key), true),
                  juce::JSON::toString(objectProperty(original, key), true))
            << key;
    // The escaped pair is one character beyond 16 bits and must arrive as four UTF-8 bytes. The
    // doubled backslash makes the last part plain text that merely looks like half a pair, so it
    // must stay as it is.
    EXPECT_EQ(stringProperty(record, "note"), "Caf\xC3\xA9 \xF0\x9F\x8E\xB5 \\ud83c");
    // 12345678901 does not fit in 32 bits, and 3.0 must not turn into the integer 3.
    EXPECT_TRUE(objectProperty(record, "big").isInt64());
    EXPECT_TRUE(objectProperty(record, "whole").isDouble());
}

// Keys already in the record keep their place and new ones are added at the end: "type" changes
// from 1 to 2 where it stands. "exec" and "page" are unset in the track, so they go, while an
// empty tc is written as an empty text.
TEST(LegacySchemaEncoders, TrackUpdateReplacesOnlyItsOwnKeys)
{
    SequenceTrack track;
    track.guid = trackGuid;
    track.type = TrackType::Flash;
    track.name = "Hits";
    track.num = 12.5;
    const auto text =
        encodeTrackUpdate(json(R"({"type": 1, "exec": 3, "page": 1, )" + foreignKeys + "}"), track);
    EXPECT_EQ(oneLine(text), oneLine(R"({"type": 2, )" + foreignKeys + R"(, "guid": ")" + trackGuid +
                                     R"(", "name": "Hits", "num": 12.5, "tc": ""})"));
    expectForeignKeysKept(*text);

    // An unset type removes the stored key instead of leaving the old 1 behind.
    track.type.reset();
    track.tc = "{TC}";
    EXPECT_EQ(oneLine(encodeTrackUpdate(json(R"({"type": 1, "exec": 3})"), track)),
              oneLine(R"({"guid": ")" + trackGuid + R"(", "name": "Hits", "num": 12.5, "tc": "{TC}"})"));
}

// The cue encoder does not own "guid" and "mediaItem", so "old" stays in both and the cue's guid
// is not written. The command is rebuilt whole, which drops its "extra", and the unset fade time
// removes "fadeTime".
TEST(LegacySchemaEncoders, CueUpdateReplacesOnlyItsOwnKeys)
{
    CueEvent cue;
    cue.guid = itemGuid;
    cue.cueNumber = 2.0;
    cue.name = "Drop";
    cue.position = 10.5;
    cue.duration = 0.0004;
    cue.tags = {"ref", "copy"};
    cue.command = CueCommand{"Goto", std::nullopt, true, 7.0};
    const std::string stored = R"({"fadeTime": 3, "color": 16777471, "guid": "old", "mediaItem": "old",
        "command": {"token": "Top", "extra": 1}, )" +
                               foreignKeys + "}";

    // Without a colour argument the stored colour stays.
    const auto text = encodeCueUpdate(json(stored), cue, trackGuid, std::nullopt);
    EXPECT_EQ(oneLine(text), oneLine(R"({"color": 16777471, "guid": "old", "mediaItem": "old",
        "command": {"token": "Goto", "targetCue": 7.0}, )" +
                                     foreignKeys +
                                     R"(, "cueNumber": 2.0, "name": "Drop", "position": 10.5,
        "duration": 0.0004, "trackGUID": ")" +
                                     trackGuid + R"(", "tags": ["ref", "copy"]})"));
    expectForeignKeysKept(*text);

    cue.tags.clear();
    cue.command.reset();
    cue.fadeTime = 1.0;
    // A colour of 0 also means no change, so the stored 16777471 survives; a value such as
    // 33554687 further down replaces it.
    const juce::var zeroColour = json(*encodeCueUpdate(json(stored), cue, trackGuid, 0.0));
    EXPECT_EQ(numericProperty(zeroColour, "color"), 16777471.0);
    // No tags and no command are stored as missing keys, not as an empty array or object.
    EXPECT_TRUE(objectProperty(zeroColour, "tags").isVoid());
    EXPECT_TRUE(objectProperty(zeroColour, "command").isVoid());
    EXPECT_EQ(numericProperty(zeroColour, "fadeTime"), 1.0);

    const juce::var newColour = json(*encodeCueUpdate(json(stored), cue, trackGuid, 33554687.0));
    EXPECT_EQ(numericProperty(newColour, "color"), 33554687.0);
}

// The values must survive decoding, encoding and decoding again. The record itself may change: "
// ref " is written back as "ref", and the position and length passed to the decoder now stand in
// it.
TEST(LegacySchemaEncoders, CueDecodedAndEncodedAgainKeepsItsValues)
{
    const juce::var stored = json(R"({"cueNumber": 4.125, "name": "Caf\u00e9", "fadeTime": 0.1,
        "tags": [" ref "], "command": {"endToken": "Off"}, "gma3Sync": {"events": {"a": {"token": "On"}}}})");
    const CueEvent cue = decodeCue(itemGuid, stored, 1.0, 2.0, false);
    const juce::var again = json(*encodeCueUpdate(stored, cue, trackGuid, std::nullopt));
    const CueEvent decoded = decodeCue(itemGuid, again, 1.0, 2.0, false);
    EXPECT_EQ(decoded.cueNumber, 4.125);
    EXPECT_EQ(decoded.name, "Caf\xC3\xA9");
    EXPECT_EQ(decoded.fadeTime, 0.1);
    EXPECT_EQ(decoded.tags, std::vector<std::string>{"ref"});
    ASSERT_TRUE(decoded.command.has_value());
    EXPECT_EQ(decoded.command->endToken, "Off");
    EXPECT_FALSE(decoded.command->token.has_value());
    EXPECT_EQ(decoded.gma3Events.at("a").token, "On");
    EXPECT_EQ(numericProperty(again, "position"), 1.0);
    EXPECT_EQ(numericProperty(again, "duration"), 2.0);
}

// The number is unset, so the stored 4 goes, and the name changes in place. Unlike a track's, the
// guid is not written into the record.
TEST(LegacySchemaEncoders, TimecodeUpdateReplacesOnlyItsOwnKeys)
{
    Timecode timecode;
    timecode.guid = "{TC}";
    timecode.name = "Show";
    timecode.fps = 25.0;
    timecode.folderTrackGUID = "{F}";
    const auto text =
        encodeTimecodeUpdate(json(R"({"number": 4, "name": "Old", )" + foreignKeys + "}"), timecode);
    EXPECT_EQ(oneLine(text),
              oneLine(R"({"name": "Show", )" + foreignKeys + R"(, "fps": 25.0, "folderTrackGUID": "{F}"})"));
    expectForeignKeysKept(*text);
}

// Selects what a round trip case runs through. A new kind needs a branch in both ownKeys and
// decodedAndEncoded.
enum class Kind
{
    Track,
    Cue,
    Timecode
};

// The keys each encoder owns; every other key of a stored record is someone else's.
std::set<std::string> ownKeys(Kind kind)
{
    // These lists must follow the encoders: a key left out here is checked as foreign and fails as
    // soon as its encoder changes it. "guid" is in the track's list alone, and "gma3Sync" is in
    // none.
    switch (kind)
    {
    case Kind::Track:
        return {"guid", "type", "name", "num", "page", "exec", "tc"};
    case Kind::Cue:
        return {"cueNumber", "name",  "fadeTime", "position", "duration",
                "trackGUID", "color", "tags",     "command"};
    case Kind::Timecode:
        return {"name", "number", "fps", "folderTrackGUID"};
    }
    return {};
}

// Decodes the record the way the reader does and encodes it again, as a writer that changes nothing.
std::optional<std::string> decodedAndEncoded(Kind kind, const juce::var& record)
{
    switch (kind)
    {
    case Kind::Track:
        return encodeTrackUpdate(record, decodeTrack(trackGuid, record, false));
    case Kind::Cue:
        // The position and length are fixed, so a second pass gets the same arguments as the first
        // and the two texts can be compared. Passing no colour leaves the stored one in place.
        return encodeCueUpdate(record, decodeCue(itemGuid, record, 4.5, 2.0, false), trackGuid, std::nullopt);
    case Kind::Timecode:
        return encodeTimecodeUpdate(record, decodeTimecode("{TC}", record));
    }
    return std::nullopt;
}

// The cases cover good records, empty ones, own keys of the wrong type and texts that must be
// refused. An unusable own value may be dropped or rewritten, but foreign keys must survive: a
// cue's "guid": 7 has to stay because the cue encoder does not own it.
TEST(LegacySchemaRoundTrip, StoredRecordsDecodeAndEncodeAgainWithForeignKeysKept)
{
    struct Case
    {
        Kind kind;
        std::string text;
        bool isRecord;
    };
    const Case cases[] = {
        {Kind::Track,
         R"({"guid": "x", "type": 1, "name": "Main", "num": 101, "page": 2, "exec": 201, "tc": ""})", true},
        {Kind::Track, "{}", true},
        {Kind::Track,
         R"({"type": "Flash", "name": 5, "num": "12abc", "page": [1], "tc": null, "gma3Sync": "x"})", true},
        {Kind::Track, R"({"type": 3, "name": "Fx", )" + foreignKeys + "}", true},
        {Kind::Cue,
         R"({"cueNumber": 1.5, "name": "Intro", "fadeTime": 2, "position": 4.5, "duration": 2, "trackGUID": "t",
             "color": 16777471, "tags": ["ref"], "command": {"token": "Goto", "targetCue": 3}})",
         true},
        {Kind::Cue, "{}", true},
        {Kind::Cue,
         R"({"cueNumber": [1], "name": null, "tags": "ref", "command": "Goto", "color": "red",
             "gma3Sync": {"events": []}, "guid": 7, "mediaItem": {}})",
         true},
        {Kind::Cue, R"({"cueNumber": 2, "tags": [" ref ", 5], )" + foreignKeys + "}", true},
        {Kind::Timecode, R"({"name": "Show", "number": 3, "fps": 29.97, "folderTrackGUID": "{F}"})", true},
        {Kind::Timecode, "{}", true},
        {Kind::Timecode, R"({"name": {}, "number": "three", "fps": false, "folderTrackGUID": 5})", true},
        {Kind::Timecode, R"({"number": 1, )" + foreignKeys + "}", true},
        {Kind::Track, "", false},
        {Kind::Track, R"({"name": "cut short)", false},
        {Kind::Cue, R"([{"name": "in a list"}])", false},
        {Kind::Cue, R"("{}")", false},
        {Kind::Timecode, R"({"name": "Show")", false},
        {Kind::Timecode, R"({"name": })", false},
        {Kind::Timecode, "null", false},
    };
    for (const auto& c : cases)
    {
        const auto record = parseObject(c.text);
        ASSERT_EQ(record.has_value(), c.isRecord) << c.text;
        // Refused texts end here, so the encoders below get parsed objects.
        if (!record)
            continue;
        // The first pass may tidy own values, for example by trimming " ref " or dropping "12abc".
        const auto text = decodedAndEncoded(c.kind, *record);
        ASSERT_TRUE(text.has_value()) << c.text;
        const juce::var encoded = json(*text);
        const auto own = ownKeys(c.kind);
        // parseObject gave an object, so getDynamicObject is not null. Walking the stored record
        // rather than the encoded one is what reveals lost keys.
        for (const auto& property : record->getDynamicObject()->getProperties())
        {
            const std::string key = property.name.toString().toStdString();
            if (own.count(key) != 0)
                continue;
            EXPECT_EQ(juce::JSON::toString(objectProperty(encoded, key), true),
                      juce::JSON::toString(property.value, true))
                << key << " of " << c.text;
        }
        // What the reader makes of the new record, a writer writes back the same.
        EXPECT_EQ(oneLine(decodedAndEncoded(c.kind, encoded)), oneLine(*text)) << c.text;
    }
}

// An unset fps writes no key, but an empty folderTrackGUID is written as an empty text. The line
// break is looked for in the raw text because oneLine would remove it.
TEST(LegacySchemaEncoders, RecordsAreMultiLineAndNewOnesStartEmpty)
{
    Timecode timecode;
    timecode.name = "A";
    timecode.number = 1.0;
    const auto text = encodeTimecodeUpdate(*parseObject("{}"), timecode);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find('\n'), std::string::npos);
    EXPECT_EQ(oneLine(text), oneLine(R"({"name": "A", "number": 1.0, "folderTrackGUID": ""})"));
}

// The values are void, a number, a text that merely looks like an object, and an array around an
// object. None of them is parsed or unwrapped; the empty optional tells the caller that there is
// no record to store.
TEST(LegacySchemaEncoders, ValuesThatAreNoObjectGiveNoRecord)
{
    for (const juce::var& existing : {juce::var(), juce::var(3), juce::var("{}"), juce::JSON::parse("[{}]")})
    {
        EXPECT_FALSE(encodeTrackUpdate(existing, SequenceTrack{}).has_value());
        EXPECT_FALSE(encodeCueUpdate(existing, CueEvent{}, trackGuid, std::nullopt).has_value());
        EXPECT_FALSE(encodeTimecodeUpdate(existing, Timecode{}).has_value());
        EXPECT_FALSE(clonedObject(existing).has_value());
    }
}

// A juce::var that holds an object shares it with its copies, so setting properties on a plain
// copy would change the caller's record too. The text taken before the call would reveal that.
TEST(LegacySchemaEncoders, EncodingLeavesTheExistingValueAlone)
{
    const juce::var existing = json(R"({"name": "Old", "gma3Sync": {"events": {}}})");
    const std::string before = juce::JSON::toString(existing, true).toStdString();
    CueEvent cue;
    cue.name = "New";
    cue.tags = {"ref"};
    ASSERT_TRUE(encodeCueUpdate(existing, cue, trackGuid, 1.0).has_value());
    EXPECT_EQ(juce::JSON::toString(existing, true).toStdString(), before);
}

// No command and a command with nothing set both remove the key. A set hasTargetCue without a
// number writes null, which commandProperty reads back as present. The old "extra" goes with the
// old command.
TEST(LegacySchemaEncoders, CommandIsRebuiltWholeOrRemoved)
{
    struct Case
    {
        std::optional<CueCommand> command;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, R"({"keep": 1})"},
        {CueCommand{}, R"({"keep": 1})"},
        {CueCommand{std::nullopt, std::nullopt, true, std::nullopt},
         R"({"command": {"targetCue": null}, "keep": 1})"},
        {CueCommand{"Load", "Off", true, 2.5},
         R"({"command": {"token": "Load", "endToken": "Off", "targetCue": 2.5}, "keep": 1})"},
    };
    for (const auto& c : cases)
    {
        // Parsed afresh for each case because setCommandProperty edits the object in place.
        juce::var record = json(R"({"command": {"token": "Go+", "extra": 1}, "keep": 1})");
        setCommandProperty(*record.getDynamicObject(), c.command);
        EXPECT_EQ(juce::JSON::toString(record, true).toStdString(), oneLine(c.expected));
    }
}

// A new value replaces the old one whole: "nested" becomes {"x": 5} and loses "y". Keys that exist
// keep their place and "c" comes last.
TEST(LegacySchemaEncoders, PreferenceValuesMergeAtTheTopLevel)
{
    const juce::var existing = json(R"({"a": 1, "nested": {"x": 1, "y": 2}, "b": "keep"})");
    const juce::var merged = mergePreferenceValues(existing, json(R"({"nested": {"x": 5}, "c": true})"));
    EXPECT_EQ(juce::JSON::toString(merged, true).toStdString(),
              oneLine(R"({"a": 1, "nested": {"x": 5}, "b": "keep", "c": true})"));
    // The result must not share its object with the input: "a" becomes 2 here and must still be 1
    // in existing.
    merged.getDynamicObject()->setProperty("a", 2);
    EXPECT_EQ(numericProperty(existing, "a"), 1.0);

    // A value that is no object counts as empty on either side, so the result is still an object.
    EXPECT_EQ(juce::JSON::toString(mergePreferenceValues(juce::var(), juce::var(3)), true), "{}");
    EXPECT_EQ(juce::JSON::toString(mergePreferenceValues(juce::var("x"), existing), true).toStdString(),
              oneLine(R"({"a": 1, "nested": {"x": 1, "y": 2}, "b": "keep"})"));
}

// The object is edited in place: a missing number removes the key and a number sets it. 0.125 has
// an exact binary form, so its text needs no rounding.
TEST(LegacySchemaEncoders, OptionalNumbersSetOrRemoveTheirKey)
{
    juce::var record = json(R"({"num": 3, "keep": 1})");
    setOptionalNumber(*record.getDynamicObject(), "num", std::nullopt);
    setOptionalNumber(*record.getDynamicObject(), "page", 0.125);
    EXPECT_EQ(juce::JSON::toString(record, true).toStdString(), oneLine(R"({"keep": 1, "page": 0.125})"));
}
} // namespace
} // namespace tvrn::legacy
