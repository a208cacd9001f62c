/*
 * Drives creating, editing, planning and deleting timecodes against a simulated project, then
 * reads back what each call left there. A call's effects are spread over folder tracks, stored
 * records, header slot parameters and the undo label, so the tests check these against each other.
 * Refused calls are told apart by their message.
 */
#include "writers/TimecodeWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <limits>

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;

class TimecodeWriterTest : public SimFixture
{
protected:
    // Reaches only the tracks that exist when it is called, so a test must build its tracks first.
    void headerEffects()
    {
        for (int i = 0; i < build.project().trackCount(); ++i)
            build.headerEffect(build.project().track(i));
    }

    std::string nesting() { return trackNesting(build.project()); }

    // Turns each member into its name and cue count, for example "Direct 2", so that one
    // comparison covers content and order.
    std::vector<std::string> memberNames(const TimecodeDeletion& entry)
    {
        std::vector<std::string> names;
        for (const auto& member : entry.members)
            names.push_back(member.name + " " + std::to_string(member.cueCount));
        return names;
    }

    TimecodeWriter writer{api};
};
} // namespace

TEST_F(TimecodeWriterTest, ATimecodeNumberLiesFrom1To65535)
{
    // Fractions are allowed inside the range, so 2.5 passes and 0.5 does not. NaN needs its own
    // row because it compares false with both limits, and a check for "too low or too high" would
    // let it through.
    const std::vector<std::pair<double, bool>> numbers{{0, false},
                                                       {1, true},
                                                       {65535, true},
                                                       {65536, false},
                                                       {0.5, false},
                                                       {2.5, true},
                                                       {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& [number, accepted] : numbers)
    {
        const auto result = writer.createTimecode("TC", number, 25);
        EXPECT_EQ(result.ok, accepted) << number;
        if (!accepted)
        {
            EXPECT_EQ(result.message, "Timecode number must be between 1 and 65535");
        }
    }
    EXPECT_EQ(writer.createTimecode("", 3, 25).message, "Timecode name must not be empty");
    // Relies on the loop above, which has already created a timecode with number 2.5.
    EXPECT_EQ(writer.createTimecode("Again", 2.5, 25).message, "Timecode number is already in use");
}

TEST_F(TimecodeWriterTest, ANewTimecodeIsAStyledFolderAtTheTopWithEverySlotMovedDown)
{
    // An empty timecode GUID makes a track outside any folder. It starts at index 0 and is pushed
    // to index 1 by the new folder, so its header slot has to be rewritten.
    build.cueListIn("", "Loose");
    headerEffects();
    const auto result = writer.createTimecode("Show", 3, 29.97);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Timecode created");
    EXPECT_EQ(nesting(), "Show Loose");
    auto* folder = build.project().track(0);
    EXPECT_EQ(*folder->string("P_TCP_LAYOUT"), "ZOLV - TVRN");
    EXPECT_EQ(*folder->value("B_SHOWINMIXER"), 0);
    EXPECT_EQ(staleHeaderSlots(build.project()), "") << "every track moved down one slot";
    EXPECT_EQ(lastUndoState(sim), "TVRN: Create timecode 11");

    std::string key;
    std::string value;
    ASSERT_TRUE(api.enumProjectExtState(nullptr, legacy::timecodesSection, 0, key, value));
    const auto record = legacy::parseObject(value);
    ASSERT_TRUE(record);
    // The exact count catches a property that is added to or dropped from the stored record.
    EXPECT_EQ(record->getDynamicObject()->getProperties().size(), 4);
    const auto stored = legacy::decodeTimecode(key, *record);
    EXPECT_EQ(stored.name, "Show");
    EXPECT_EQ(stored.number, Opt(3));
    EXPECT_EQ(stored.fps, Opt(29.97));
    EXPECT_EQ(stored.folderTrackGUID, folder->guid());
}

TEST_F(TimecodeWriterTest, EditingKeepsItsOwnNumberAndRenamesTheFolder)
{
    const auto show = build.timecode("Show", 3);
    build.timecode("Other", 4);
    // Number 3 is already in use, but by this very timecode, so the clash check has to leave out
    // the one being edited. Number 4 belongs to Other and is refused below.
    auto result = writer.editTimecode(show, "Main show", 3, 30);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Timecode updated");
    EXPECT_EQ(build.folderOf(show)->name(), "Main show");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Edit timecode 9");

    EXPECT_EQ(writer.editTimecode(show, "Main show", 4, 30).message, "Timecode number is already in use");
    EXPECT_EQ(writer.editTimecode("{NONE}", "X", 5, 30).message, "Selected timecode no longer exists");

    // The record alone is enough for an edit: with the folder track gone, the new name must still
    // be stored.
    build.project().removeTrack(build.folderOf(show));
    result = writer.editTimecode(show, "Renamed", 3, 30);
    EXPECT_TRUE(result.ok) << "a missing folder track is no failure";
    EXPECT_EQ(
        legacy::decodeTimecode(show, *legacy::parseObject(build.record(legacy::timecodesSection, show))).name,
        "Renamed");
}

TEST_F(TimecodeWriterTest, AnEditWithoutARateKeepsTheStoredOne)
{
    Timecode broadcast;
    broadcast.name = "Broadcast";
    broadcast.number = 2;
    broadcast.fps = 29.97;
    const auto withRate = build.timecode(broadcast);
    const auto withoutRate = build.timecode("Show", 3);
    const auto storedRate = [this](const std::string& guid)
    {
        return legacy::decodeTimecode(guid,
                                      *legacy::parseObject(build.record(legacy::timecodesSection, guid)))
            .fps;
    };
    struct Case
    {
        const std::string& guid;
        std::optional<double> fps;
        Opt stored;
    };
    // The order matters, as the cases share two timecodes. The edits without a rate come first,
    // while 29.97 and the absent rate are still stored; after the later rows they would find 50
    // and 24.
    const Case cases[] = {
        {withRate, std::nullopt, Opt(29.97)},
        {withoutRate, std::nullopt, std::nullopt},
        {withRate, 50.0, Opt(50.0)},
        {withoutRate, 24.0, Opt(24.0)},
    };
    for (const auto& c : cases)
    {
        // Each timecode is sent its own number again, 2 or 3, so the rate is the only thing under
        // test besides the new name.
        ASSERT_TRUE(writer.editTimecode(c.guid, "Renamed " + c.guid, c.guid == withRate ? 2 : 3, c.fps).ok);
        EXPECT_EQ(storedRate(c.guid), c.stored);
    }
}

TEST_F(TimecodeWriterTest, APlanNamesTheTracksInsideTheFolderAndThoseAssignedElsewhere)
{
    const auto show = build.timecode("Show", 1);
    auto* direct = build.cueListIn(show, "Direct");
    build.cue(direct, 1, 1);
    build.cue(direct, 2, 2);
    auto* sub = build.plainTrack("Sub", build.folderOf(show));
    build.cueListIn("", "Nested", std::nullopt, {}, sub);
    const auto other = build.timecode("Other", 2);
    build.cueListIn(show, "Assigned", std::nullopt, {}, build.folderOf(other));
    build.plainTrack("Outside");
    ASSERT_EQ(nesting(), "Show { Direct Sub { Nested } } Other { Assigned } Outside");

    // The unknown GUID is skipped and does not spoil the plan for the known one.
    const auto plan = writer.planDeletion({"{NONE}", show});
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].guid, show);
    EXPECT_EQ(plan[0].name, "Show");
    EXPECT_EQ(plan[0].number, Opt(1));
    EXPECT_EQ(plan[0].folderTrackGUID, build.folderOf(show)->guid());
    // Everything below the folder is a member, at any depth and even without a timecode of its
    // own, as with Sub and Nested. Assigned follows because its record names Show, although it
    // lies in Other's folder. The folder track itself is not listed.
    EXPECT_EQ(memberNames(plan[0]),
              (std::vector<std::string>{"Direct 2", "Sub 0", "Nested 0", "Assigned 0"}));

    EXPECT_TRUE(writer.planDeletion({"{NONE}"}).empty());
    // When no GUID is known the call fails before any undo entry is made.
    const auto result = writer.deleteTimecodes({"{NONE}"});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Selected timecode no longer exists");
    EXPECT_TRUE(undoLabels(sim).empty());
}

TEST_F(TimecodeWriterTest, DeletingATimecodeTakesItsMembersAndKeepsTheNestingAfterIt)
{
    const auto first = build.timecode("First", 1);
    const auto show = build.timecode("Show", 2);
    const auto last = build.timecode("Last", 3);
    build.cueListIn(first, "Keep");
    auto* one = build.cueListIn(show, "One");
    build.cueListIn(show, "Two");
    build.cueListIn(last, "Stays");
    build.cue(one, 1, 1);
    // The GUIDs are read now because the track and its item are gone after the deletion, and the
    // records are looked up by them.
    const auto cueGuid = one->item(0)->guid();
    const auto oneGuid = one->guid();
    headerEffects();

    const auto result = writer.deleteTimecode(show);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.message, "Deleted 1 timecode(s) and 2 track(s)");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Delete timecode 15");
    // Show is taken out from between two folders. Keep must still close First, and Stays must
    // still lie in Last.
    EXPECT_EQ(nesting(), "First { Keep } Last { Stays }");
    EXPECT_EQ(staleHeaderSlots(build.project()), "");
    EXPECT_EQ(build.record(legacy::timecodesSection, show), "");
    EXPECT_EQ(build.record(legacy::tracksSection, oneGuid), "");
    EXPECT_EQ(build.record(legacy::cuesSection, cueGuid), "");

    // The message counts members, not folder tracks: four tracks disappear here, First, Keep, Last
    // and Stays, but two are reported.
    EXPECT_EQ(writer.deleteTimecodes({first, last}).message, "Deleted 2 timecode(s) and 2 track(s)");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Delete timecodes 15");
    EXPECT_EQ(build.project().trackCount(), 0);
}

TEST_F(TimecodeWriterTest, TimecodesWithoutMembersReportNoTracks)
{
    const auto one = build.timecode("One", 1);
    const auto two = build.timecode("Two", 2);
    EXPECT_EQ(writer.deleteTimecodes({one, two}).message, "Deleted 2 timecode(s)");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Delete timecodes 15");

    // The label counts the timecodes deleted, not the GUIDs asked for.
    const auto three = build.timecode("Three", 3);
    EXPECT_EQ(writer.deleteTimecodes({"{GONE}", three}).message, "Deleted 1 timecode(s)");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Delete timecode 15");
}

TEST_F(TimecodeWriterTest, ConsoleBoundObjectsLeaveTombstones)
{
    const auto show = build.timecode("Show", 1, "{CONSOLE TC}");
    auto* bound = build.cueListIn(show, "Bound", std::nullopt, "{CONSOLE SEQ}");
    build.cueListIn(show, "Unbound");
    const auto boundGuid = bound->guid();
    ASSERT_TRUE(writer.deleteTimecode(show).ok);

    std::string key;
    std::string value;
    ASSERT_TRUE(api.enumProjectExtState(nullptr, legacy::deletedTimecodesSection, 0, key, value));
    EXPECT_EQ(key, show);
    EXPECT_EQ(legacy::decodeTimecodeTombstone(key, *legacy::parseObject(value)).gma3TimecodeGUID,
              "{CONSOLE TC}");
    // Nothing at index 1 means exactly one tombstone was written. The tracks section is checked
    // the same way, which shows that Unbound left none.
    EXPECT_FALSE(api.enumProjectExtState(nullptr, legacy::deletedTimecodesSection, 1, key, value));
    ASSERT_TRUE(api.enumProjectExtState(nullptr, legacy::deletedTracksSection, 0, key, value));
    EXPECT_EQ(key, boundGuid);
    EXPECT_FALSE(api.enumProjectExtState(nullptr, legacy::deletedTracksSection, 1, key, value));
}
} // namespace tvrn::testing
