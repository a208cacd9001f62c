/*
 * Pins down what readImportPayload takes from an import file and the exact message it gives for
 * what it refuses. The reader returns either an ImportPayload or a std::string with the fault.
 * Tests of good input unwrap the payload through readOk; tests of bad input compare the whole
 * message, so a change of wording in the reader breaks them.
 */
#include "model/ImportPayload.h"

#include "model/LegacySchema.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
// Text that is no JSON object fails the test but does not stop it: the caller goes on with a void
// var.
juce::var parsed(const std::string& text)
{
    auto value = legacy::parseObject(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(juce::var());
}

// A fault is recorded as a test failure with its message, and an empty payload is returned. Tests
// that index into the lists therefore check the sizes with ASSERT first.
ImportPayload readOk(const std::string& text)
{
    auto result = readImportPayload(parsed(text));
    if (auto* fault = std::get_if<std::string>(&result))
    {
        ADD_FAILURE() << *fault;
        return {};
    }
    return std::get<ImportPayload>(std::move(result));
}

// One file mixes entries that are kept with entries that are dropped without a fault. Timecodes
// need a non-empty guid. Cue lists need a type from 1 to 8 and a non-empty name: "b" lacks both,
// "d" has type 9 and "e" has an empty name, so "f", "c" and "a" remain.
TEST(ImportPayloadTest, TakesTheEntriesTheImportUses)
{
    const auto read = readOk(R"({
        "version": "3",
        "timecodes": [{"guid": "{T1}", "name": "Main", "number": "2", "folderTrackGUID": "{F}", "extra": 1},
                      {"name": "no guid"}, {"guid": ""}],
        "cueLists": {
            "a": {"trackIndex": 5, "sequenceType": 2, "cueListName": "Five", "cues": []},
            "b": {"trackIndex": 0},
            "c": {"trackIndex": 1, "sequenceType": 1.9, "cueListName": "One", "cueListNumber": 7,
                  "pageNumber": 1, "executorNumber": 101, "timecodeID": "{T1}",
                  "cues": [{"position": 3.5, "duration": 0, "color": {"reaperNative": 16777471}},
                           {"name": "defaults", "color": 42}]},
            "d": {"trackIndex": 3, "sequenceType": 9, "cueListName": "Nine"},
            "e": {"trackIndex": 3, "sequenceType": 8, "cueListName": ""},
            "f": {"sequenceType": "3", "cueListName": "Zero", "cues": {"x": {"position": "2"}}}
        }})");

    ASSERT_EQ(read.timecodes.size(), 1u);
    EXPECT_EQ(read.timecodes[0].guid, "{T1}");
    EXPECT_EQ(read.timecodes[0].name, "Main");
    EXPECT_EQ(read.timecodes[0].number, std::optional<double>(2.0));
    EXPECT_EQ(read.timecodes[0].folderTrackGUID, "{F}");
    // The entry travels along with the decoded fields, so a key without a field of its own, such
    // as "extra", can still be read.
    EXPECT_EQ(legacy::numericProperty(read.timecodes[0].entry, "extra"), std::optional<double>(1.0));

    // The result is ordered by trackIndex, not by the file: "f" has none and counts as 0, then
    // come "c" with 1 and "a" with 5.
    ASSERT_EQ(read.cueLists.size(), 3u);
    EXPECT_EQ(read.cueLists[0].name, "Zero");
    EXPECT_EQ(read.cueLists[0].type, TrackType::Temp);
    EXPECT_EQ(read.cueLists[0].trackIndex, 0);
    // Cues may come as an object instead of an array; its values become the cues.
    ASSERT_EQ(read.cueLists[0].cues.size(), 1u);
    EXPECT_EQ(read.cueLists[0].cues[0].position, 2.0);
    const auto& one = read.cueLists[1];
    EXPECT_EQ(one.name, "One");
    // 1.9 is cut to 1, not rounded to 2, which would give Flash.
    EXPECT_EQ(one.type, TrackType::CueList);
    EXPECT_EQ(one.number, std::optional<double>(7.0));
    EXPECT_EQ(one.page, std::optional<double>(1.0));
    EXPECT_EQ(one.executor, std::optional<double>(101.0));
    EXPECT_EQ(one.timecodeGuid, "{T1}");
    ASSERT_EQ(one.cues.size(), 2u);
    EXPECT_EQ(one.cues[0].position, 3.5);
    EXPECT_EQ(one.cues[0].duration, 0.0);
    // The colour comes from "reaperNative" inside the colour object. The second cue has the bare
    // number 42, which is accepted but gives no colour.
    EXPECT_EQ(one.cues[0].colour, std::optional<int>(16777471));
    EXPECT_EQ(one.cues[1].position, 0.0);
    // A cue without a duration gets 5, while the explicit 0 of the first cue stays 0.
    EXPECT_EQ(one.cues[1].duration, 5.0);
    EXPECT_EQ(one.cues[1].colour, std::nullopt);
    EXPECT_EQ(read.cueLists[2].name, "Five");
    EXPECT_EQ(read.cueLists[2].type, TrackType::Flash);
}

// A missing version is accepted, but one that is present must be exactly the text "3". The
// comparison is on text, so "3.0" is refused although it is the same number.
TEST(ImportPayloadTest, AnyVersionButTheTextThreeIsRefused)
{
    EXPECT_EQ(readOk(R"({"name": "x"})").cueLists.size(), 0u);
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"version": "4"})",
         R"(Import file has format version "4"; only format version 3 can be imported)"},
        {R"({"version": "3.0"})",
         R"(Import file has format version "3.0"; only format version 3 can be imported)"},
        {R"({"version": 3})", R"(Import file: "version" must be text)"},
        {R"({"version": ["3"]})", R"(Import file: "version" must be text)"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(std::get<std::string>(readImportPayload(parsed(text))), message) << text;
}

// Messages use an entry's name once it is known and its place in the list before that. Places
// count from 1 and include entries that would be dropped, so the "x" after {"trackIndex": 0} is
// entry 2.
TEST(ImportPayloadTest, RefusesMembersOfTheWrongTypeAndTimesOutOfRange)
{
    // The two members a cue list needs to be kept, so that the reader gets as far as the member
    // under test.
    const std::string list = R"("sequenceType": 1, "cueListName": "Intro")";
    // Puts the members under test into a second cue after a valid first one, so a wrong count
    // would show in the message.
    const auto cue = [&](const std::string& members)
    { return R"({"cueLists": [{)" + list + R"(, "cues": [{"position": 1}, {)" + members + "}]}]}"; };
    // The import is stricter than legacy::numericProperty: true and false are no numbers here, and
    // an unusable value is a fault instead of a missing one. The type is checked before the name
    // is known, so its faults say entry 1 even next to the name "Intro". Numeric text is converted
    // before the range check, which is why the duration "-1" is refused as negative.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"timecodes": "none"})", R"(Import file: "timecodes" must be a list)"},
        {R"({"cueLists": 5})", R"(Import file: "cueLists" must be a list)"},
        {R"({"timecodes": [7]})", "Import file: timecode entry 1 must be a JSON object"},
        {R"({"timecodes": [{"guid": 12}]})", R"(Import file: timecode entry 1: "guid" must be text)"},
        {R"({"timecodes": [{"guid": "{T}", "name": "Main", "number": "two"}]})",
         R"(Import file: timecode "Main": "number" must be a number)"},
        {R"({"timecodes": [{"guid": "{T}", "fps": true}]})",
         R"(Import file: timecode entry 1: "fps" must be a number)"},
        {R"({"timecodes": [{"guid": "{T}", "folderTrackGUID": {}}]})",
         R"(Import file: timecode entry 1: "folderTrackGUID" must be text)"},
        {R"({"cueLists": [{"trackIndex": 0}, "x"]})", "Import file: cue list entry 2 must be a JSON object"},
        {R"({"cueLists": [{"sequenceType": "Cue list"}]})",
         R"(Import file: cue list entry 1: "sequenceType" must be a number)"},
        {R"({"cueLists": [{"sequenceType": 1e999, "cueListName": "Intro"}]})",
         R"(Import file: cue list entry 1: "sequenceType" must be a finite number)"},
        {R"({"cueLists": [{"sequenceType": 1, "cueListName": 5}]})",
         R"(Import file: cue list entry 1: "cueListName" must be text)"},
        {R"({"cueLists": [{)" + list + R"(, "trackIndex": 1e12}]})",
         R"(Import file: cue list "Intro": "trackIndex" must be a track index)"},
        {R"({"cueLists": [{)" + list + R"(, "cueListNumber": "twelve"}]})",
         R"(Import file: cue list "Intro": "cueListNumber" must be a number)"},
        {R"({"cueLists": [{)" + list + R"(, "pageNumber": [1]}]})",
         R"(Import file: cue list "Intro": "pageNumber" must be a number)"},
        {R"({"cueLists": [{)" + list + R"(, "executorNumber": -1e400}]})",
         R"(Import file: cue list "Intro": "executorNumber" must be a finite number)"},
        {R"({"cueLists": [{)" + list + R"(, "timecodeID": 3}]})",
         R"(Import file: cue list "Intro": "timecodeID" must be text)"},
        {R"({"cueLists": [{)" + list + R"(, "cues": "none"}]})",
         R"(Import file: cue list "Intro": "cues" must be a list)"},
        {R"({"cueLists": [{)" + list + R"(, "cues": [1]}]})",
         R"(Import file: cue 1 of cue list "Intro" must be a JSON object)"},
        {cue(R"("position": "soon")"),
         R"(Import file: cue 2 of cue list "Intro": "position" must be a number)"},
        {cue(R"("position": 1e999)"),
         R"(Import file: cue 2 of cue list "Intro": "position" must be a finite number)"},
        {cue(R"("position": 8640000.001)"),
         R"(Import file: cue 2 of cue list "Intro": "position" lies beyond any project's length)"},
        {cue(R"("position": -8640000.001)"),
         R"(Import file: cue 2 of cue list "Intro": "position" lies beyond any project's length)"},
        {cue(R"("duration": -0.5)"),
         R"(Import file: cue 2 of cue list "Intro": "duration" must not be negative)"},
        {cue(R"("duration": "-1")"),
         R"(Import file: cue 2 of cue list "Intro": "duration" must not be negative)"},
        {cue(R"("duration": 1e300)"),
         R"(Import file: cue 2 of cue list "Intro": "duration" lies beyond any project's length)"},
        {cue(R"("duration": false)"),
         R"(Import file: cue 2 of cue list "Intro": "duration" must be a number)"},
        {cue(R"("color": "red")"),
         R"(Import file: cue 2 of cue list "Intro": "color" must be a JSON object or a number)"},
        {cue(R"("color": {"reaperNative": 1.5})"),
         R"(Import file: cue 2 of cue list "Intro", colour: "reaperNative" must be a REAPER colour)"},
        {cue(R"("color": {"reaperNative": 33554432})"),
         R"(Import file: cue 2 of cue list "Intro", colour: "reaperNative" must be a REAPER colour)"},
        {cue(R"("color": {"reaperNative": -1})"),
         R"(Import file: cue 2 of cue list "Intro", colour: "reaperNative" must be a REAPER colour)"},
        {cue(R"("cueNumber": "one")"),
         R"(Import file: cue 2 of cue list "Intro": "cueNumber" must be a number)"},
        {cue(R"("name": ["Verse"])"), R"(Import file: cue 2 of cue list "Intro": "name" must be text)"},
        {cue(R"("fadeTime": {})"), R"(Import file: cue 2 of cue list "Intro": "fadeTime" must be a number)"},
        {cue(R"("tags": "ref")"), R"(Import file: cue 2 of cue list "Intro": "tags" must be a list)"},
        {cue(R"("command": "Goto")"),
         R"(Import file: cue 2 of cue list "Intro": "command" must be a JSON object)"},
        {cue(R"("command": {"token": 1})"),
         R"(Import file: cue 2 of cue list "Intro", command: "token" must be text)"},
        {cue(R"("command": {"targetCue": "x"})"),
         R"(Import file: cue 2 of cue list "Intro", command: "targetCue" must be a number)"},
    };
    for (const auto& [text, message] : cases)
    {
        auto result = readImportPayload(parsed(text));
        // This check comes first because std::get throws when the reader has accepted the case.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << text;
        EXPECT_EQ(std::get<std::string>(result), message) << text;
    }
}

// Both time limits are inclusive: 8640000 passes here where 8640000.001 is refused. A null member
// counts as missing, so a null duration becomes 5 and a null list is no fault.
TEST(ImportPayloadTest, TimesUpToTheLimitAndNullsAsMissingAreTaken)
{
    const auto read = readOk(R"({"timecodes": null, "cueLists": [{"sequenceType": 1, "cueListName": "Intro",
        "cueListNumber": null, "cues": [{"position": 8640000, "duration": 8640000, "color": null, "tags": null,
        "command": {"targetCue": null}}, {"position": -8640000, "duration": null}]}]})");
    ASSERT_EQ(read.cueLists.size(), 1u);
    EXPECT_EQ(read.cueLists[0].number, std::nullopt);
    ASSERT_EQ(read.cueLists[0].cues.size(), 2u);
    EXPECT_EQ(read.cueLists[0].cues[0].position, ImportPayload::longestTime);
    EXPECT_EQ(read.cueLists[0].cues[0].duration, ImportPayload::longestTime);
    EXPECT_EQ(read.cueLists[0].cues[1].position, -ImportPayload::longestTime);
    EXPECT_EQ(read.cueLists[0].cues[1].duration, 5.0);
}

// A name of 60 letters is cut to its first 40 plus three dots.
TEST(ImportPayloadTest, LongNamesAreCutInMessagesAndNoObjectIsNoPayload)
{
    const std::string name(60, 'x');
    const auto result = readImportPayload(parsed(R"({"cueLists": [{"sequenceType": 1, "cueListName": ")" +
                                                 name + R"(", "pageNumber": "p"}]})"));
    EXPECT_EQ(std::get<std::string>(result),
              "Import file: cue list \"" + name.substr(0, 40) + "...\": \"pageNumber\" must be a number");
    // The array is built by hand because parsed accepts only objects and would record a failure of
    // its own.
    EXPECT_EQ(std::get<std::string>(readImportPayload(juce::var(juce::Array<juce::var>{}))),
              "Import file does not contain a valid payload");
}
} // namespace
} // namespace tvrn
