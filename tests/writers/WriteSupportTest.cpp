/*
 * Checks the free functions of tvrn::detail that look up tracks and items, pick cue numbers,
 * collect console bindings and mark repeated cues. A test builds a simulated project, calls one
 * function and compares the answer. Track and cue data can sit in a central record, in a copy on
 * the object, or in both, and several tests supply only one of them to pin down which a function
 * reads. markCueReferences also writes, so its test reads back the record, the object copy and the
 * notes label.
 */
#include "writers/WriteSupport.h"

#include "model/LegacySchema.h"
#include "support/SimFixture.h"

#include <cmath>

namespace tvrn::detail
{
namespace
{
using Opt = std::optional<double>;
using testing::SimFixture;

const std::string cueListRecord = R"({"type": 1, "name": "Lights"})";

// The tags must be passed as the text of a JSON array. The gma3Sync part gives a test something to
// look for after a rewrite of the record that should leave it alone.
std::string cueRecord(double number, const std::string& tags = "[]", const std::string& name = "")
{
    return R"({"cueNumber": )" + std::to_string(number) + R"(, "name": ")" + name + R"(", "tags": )" + tags +
           R"(, "gma3Sync": {"kept": "yes"}})";
}

class WriteSupportTest : public SimFixture
{
};
} // namespace

TEST_F(WriteSupportTest, FindsTracksAndItemsByExactGuid)
{
    build.track("A");
    auto* b = build.track("B");
    auto* item = build.item(b, 1, 1);

    EXPECT_EQ(findTrack(api, nullptr, b->guid()), b->handle());
    // An empty GUID finds no track instead of falling back to the first one.
    EXPECT_EQ(findTrack(api, nullptr, ""), nullptr);
    std::string lower = b->guid();
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The comparison respects case. The GUID has to hold a letter for the lowered text to differ
    // from the one found above.
    EXPECT_EQ(findTrack(api, nullptr, lower), nullptr);

    EXPECT_EQ(findItemOnTrack(api, b->handle(), item->guid()), item->handle());
    // A track's own GUID is not mistaken for that of an item on it.
    EXPECT_EQ(findItemOnTrack(api, b->handle(), b->guid()), nullptr);
}

TEST_F(WriteSupportTest, TimecodeNumbersComeFromTheTimecodeRecord)
{
    build.record(legacy::timecodesSection, "{TC1}", R"({"number": 5, "name": "Show"})");
    build.record(legacy::timecodesSection, "{TC2}", R"({"name": "No number"})");
    build.record(legacy::timecodesSection, "{TC3}", "not json");
    EXPECT_EQ(timecodeNumberFor(api, "{TC1}"), Opt(5));
    // Every way of lacking a number gives nullopt, not 0: a record without the property, text that
    // does not parse, a key that is not there and an empty key.
    EXPECT_EQ(timecodeNumberFor(api, "{TC2}"), std::nullopt);
    EXPECT_EQ(timecodeNumberFor(api, "{TC3}"), std::nullopt);
    EXPECT_EQ(timecodeNumberFor(api, "{missing}"), std::nullopt);
    EXPECT_EQ(timecodeNumberFor(api, ""), std::nullopt);
}

TEST_F(WriteSupportTest, OptionalIntegers)
{
    // An absent value passes because the number is optional. A fraction and NaN both fail.
    const std::vector<std::pair<Opt, bool>> cases{
        {std::nullopt, true}, {2, true}, {-3, true}, {2.5, false}, {std::nan(""), false}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(isOptionalInteger(value), expected);

    SequenceTrack track;
    track.name = "Stored";
    EXPECT_EQ(trackDisplayName(track, 3.0, juce::var()), "Stored");
}

TEST_F(WriteSupportTest, AvailableCueNumberJudgesFromItemCopies)
{
    auto* flash = build.track("Flash");
    build.recordedCue(flash, 0, 1, cueRecord(4));
    // A Flash track answers 0 even though 9 is asked for.
    EXPECT_EQ(availableCueNumber(api, flash->handle(), TrackType::Flash, 5, 9.0, {}), Opt(0));

    auto* bare = build.track("Bare");
    build.item(bare, 0, 1);
    // The item carries no copy, so it supplies no number and the list starts at 1.
    EXPECT_EQ(availableCueNumber(api, bare->handle(), TrackType::CueList, 5, std::nullopt, {}), Opt(1));

    auto* list = build.track("List");
    auto* first = build.recordedCue(list, 0, 1, cueRecord(1));
    build.recordedCue(list, 10, 1, cueRecord(2));
    // Only the copy counts: a central record alone is not looked at.
    auto* centralOnly = build.item(list, 20, 1);
    build.record(legacy::cuesSection, centralOnly->guid(), cueRecord(3));
    // Position 5 lies between cue 1 at 0 and cue 2 at 10, which gives 1.1. Position 30 comes after
    // both, which gives the next whole number, 3; the central record that already says 3 does not
    // get in the way.
    EXPECT_EQ(availableCueNumber(api, list->handle(), TrackType::CueList, 5, std::nullopt, {}), Opt(1.1));
    EXPECT_EQ(availableCueNumber(api, list->handle(), TrackType::CueList, 30, std::nullopt, {}), Opt(3));
    // A wanted number that fits its place is taken as it is: 1.5 lies between 1 and 2.
    EXPECT_EQ(availableCueNumber(api, list->handle(), TrackType::CueList, 5, 1.5, {}), Opt(1.5));
    EXPECT_EQ(availableCueNumber(api, list->handle(), TrackType::CueList, 0, 0.5, first->guid()), Opt(0.5));
}

TEST_F(WriteSupportTest, SequenceSlotsAndConsoleSiblings)
{
    const auto bound = [](const std::string& name, int num, const std::string& sequence)
    {
        return R"({"type": 1, "name": ")" + name + R"(", "num": )" + std::to_string(num) +
               R"(, "gma3Sync": {"gma3": {"gma3SequenceGUID": ")" + sequence + R"("}}})";
    };
    auto* a = build.recordedTrack("REAPER name", bound("Stored name", 1, "S1"));
    build.track("Plain");
    auto* copyOnly = build.track("Copy");
    copyOnly->setString(legacy::objectCopyKey, bound("From copy", 2, "S1"));
    auto* b = build.recordedTrack("B", bound("Other", 3, "S2"));
    auto* untyped = build.recordedTrack("U", R"({"name": "Untyped"})");

    const auto slots = collectSequenceSlots(api, nullptr);
    // Five tracks give four slots, in track order. Plain has neither record nor copy and is passed
    // over, while U counts although its record has no type.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0].trackGuid, a->guid());
    // The name in the record wins over the name the track has in REAPER.
    EXPECT_EQ(slots[0].name, "Stored name");
    EXPECT_EQ(slots[0].num, Opt(1));
    EXPECT_EQ(slots[0].gma3SequenceGUID, "S1");
    EXPECT_EQ(slots[1].name, "From copy");
    EXPECT_EQ(slots[2].trackGuid, b->guid());
    EXPECT_EQ(slots[3].trackGuid, untyped->guid());

    // The asking track is left out of its own siblings, whereas a GUID that no track has leaves
    // both tracks of S1 in the list. An empty sequence GUID gives no siblings, so unbound tracks
    // are not grouped together.
    EXPECT_EQ(siblingTrackGuids(api, nullptr, "S1", a->guid()), std::vector<std::string>{copyOnly->guid()});
    EXPECT_EQ(siblingTrackGuids(api, nullptr, "S1", "{none}"),
              (std::vector<std::string>{a->guid(), copyOnly->guid()}));
    EXPECT_TRUE(siblingTrackGuids(api, nullptr, "", a->guid()).empty());
}

TEST_F(WriteSupportTest, FirstCueDurationIsThatOfTheEarliestItem)
{
    auto* t = build.track("T");
    EXPECT_EQ(firstCueDurationOnTrack(api, t->handle()), std::nullopt);
    // The items are added out of time order. Two of them start at 2, and the one added first
    // decides, so the answer is 3 and not 4.
    build.item(t, 5, 1);
    build.item(t, 2, 3);
    build.item(t, 2, 4);
    EXPECT_EQ(firstCueDurationOnTrack(api, t->handle()), Opt(3));
}

TEST_F(WriteSupportTest, MarkCueReferencesTagsRepeatsAndClearsStaleTags)
{
    auto* list = build.recordedTrack("Lights", cueListRecord);
    build.recordedCue(list, 0, 1, cueRecord(1, "[]", "Intro"));
    auto* stale = build.recordedCue(list, 10, 1, cueRecord(2, R"(["ref"])"));
    auto* repeat = build.recordedCue(list, 20, 1, cueRecord(1, R"(["verse"])"));
    auto* copied = build.recordedCue(list, 30, 1, cueRecord(2, R"(["copy"])"));
    build.item(list, 40, 1);

    // Two cues change. The cue at 10 is the first with number 2 and loses its ref tag; the cue at
    // 20 repeats number 1 and gains one.
    EXPECT_EQ(markCueReferences(api, list->handle()), 2);

    const auto repeatRecord = legacy::parseObject(build.record(legacy::cuesSection, repeat->guid()));
    ASSERT_TRUE(repeatRecord);
    EXPECT_EQ(legacy::tagsProperty(*repeatRecord), (std::vector<std::string>{"verse", "ref"}));
    EXPECT_EQ(legacy::stringProperty(legacy::objectProperty(*repeatRecord, "gma3Sync"), "kept"), "yes");
    EXPECT_EQ(repeat->string(legacy::objectCopyKey), build.record(legacy::cuesSection, repeat->guid()));
    // An empty line of the label is held by a single space.
    EXPECT_EQ(repeat->string("P_NOTES"), "[Cue: 1]\n#verse #ref\n ");

    const auto staleRecord = legacy::parseObject(build.record(legacy::cuesSection, stale->guid()));
    EXPECT_TRUE(legacy::tagsProperty(*staleRecord).empty());
    EXPECT_EQ(stale->string("P_NOTES"), "[Cue: 2]\n \n ");
    // A copy that repeats a number is not a reference.
    EXPECT_EQ(copied->string("P_NOTES"), "");

    // The first run leaves nothing to correct, so a second one changes no cue.
    EXPECT_EQ(markCueReferences(api, list->handle()), 0);
}

TEST_F(WriteSupportTest, MarkCueReferencesLeavesOtherTracksAlone)
{
    auto* goPlus = build.recordedTrack("Go", R"({"type": 4})");
    build.recordedCue(goPlus, 0, 1, cueRecord(1));
    auto* repeat = build.recordedCue(goPlus, 1, 1, cueRecord(1));
    auto* copyOnly = build.track("Copy only");
    // The type stands only in the object copy here. Without a central record the track is not
    // treated as a cue list, and its repeated cue 1 stays unmarked.
    copyOnly->setString(legacy::objectCopyKey, cueListRecord);
    build.recordedCue(copyOnly, 0, 1, cueRecord(1));
    build.recordedCue(copyOnly, 1, 1, cueRecord(1));

    EXPECT_EQ(markCueReferences(api, goPlus->handle()), 0);
    EXPECT_EQ(markCueReferences(api, copyOnly->handle()), 0);
    EXPECT_EQ(markCueReferences(api, nullptr), 0);
    EXPECT_EQ(repeat->string("P_NOTES"), "");
}
} // namespace tvrn::detail
