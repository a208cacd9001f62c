/*
 * Edits stored track, cue and timecode records through a callback and checks what reaches storage.
 * An update reads the record, hands it to the callback and writes it back if the callback agrees
 * and still leaves an object. Tracks and cues have a central record in the project and a copy on
 * the REAPER object, which must end up with the same text; timecodes have the central record
 * alone. With a transaction passed in, the earlier texts come back on a rollback.
 */
#include "writers/RawRecordUpdate.h"

#include "model/LegacySchema.h"
#include "support/SimFixture.h"

namespace tvrn::detail
{
namespace
{
class RawRecordUpdateTest : public testing::SimFixture
{
protected:
    std::string central(const char* section, const std::string& key) { return build.record(section, key); }

    // Sets "mark" and agrees.
    static bool mark(juce::var& record)
    {
        // A juce::var refers to its object rather than holding a copy, so setting the property
        // here changes the caller's record.
        record.getDynamicObject()->setProperty("mark", 7);
        return true;
    }
};
} // namespace

TEST_F(RawRecordUpdateTest, ATrackRecordIsEditedWhereverItIsStoredAndWrittenToBothCopies)
{
    struct Case
    {
        const char* what;
        std::string central;
        std::string copy;
        const char* nameSeen; // empty: no record, nothing written
    };
    // A readable central record wins over the copy. If it is broken, or valid JSON but no object
    // such as "[1]", the copy is edited instead. In the last case the copy is a plain JSON string,
    // so there is nothing to edit.
    const Case cases[] = {
        {"central record", R"({"type": 1, "name": "central", "extra": [1]})", R"({"name": "copy"})",
         "central"},
        {"broken central record", "{broken", R"({"type": 1, "name": "copy", "extra": [1]})", "copy"},
        {"central record no object", "[1]", R"({"type": 1, "name": "copy", "extra": [1]})", "copy"},
        {"neither", "{broken", "\"text\"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* track = build.track("T");
        build.record(legacy::tracksSection, track->guid(), c.central);
        track->setString(legacy::objectCopyKey, c.copy);
        // Stays empty unless the callback sees a record with a name, which matches the empty
        // nameSeen of the last case.
        std::string seen;
        const bool written = writeTrackRawUpdate(api, track->handle(), track->guid(),
                                                 [&](juce::var& record)
                                                 {
                                                     seen = legacy::stringProperty(record, "name");
                                                     return mark(record);
                                                 });
        EXPECT_EQ(seen, c.nameSeen);
        ASSERT_EQ(written, *c.nameSeen != '\0');
        if (!written)
        {
            // Unreadable texts must stay as they are, on both sides, rather than be replaced by a
            // new record.
            EXPECT_EQ(central(legacy::tracksSection, track->guid()), c.central);
            EXPECT_EQ(*track->string(legacy::objectCopyKey), c.copy);
            continue;
        }
        const auto stored = legacy::parseObject(central(legacy::tracksSection, track->guid()));
        ASSERT_TRUE(stored);
        // None of the records above has a "guid", so the update itself fills it in from the track.
        EXPECT_EQ(legacy::stringProperty(*stored, "guid"), track->guid());
        EXPECT_EQ(legacy::numericProperty(*stored, "mark"), 7.0);
        // "extra" stands for a key the update does not handle; it has to survive the round trip.
        EXPECT_EQ(legacy::collectionValues(legacy::objectProperty(*stored, "extra")).size(), 1u);
        // The copy must match the central text exactly, also when the edit began from the copy.
        EXPECT_EQ(*track->string(legacy::objectCopyKey), legacy::recordText(*stored));
    }
}

TEST_F(RawRecordUpdateTest, ADeclinedEditWritesNothing)
{
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0, "One");
    const auto trackBefore = central(legacy::tracksSection, track->guid());
    const auto cueBefore = central(legacy::cuesSection, item->guid());
    // The record is changed before the edit is declined, so this catches an update that stores the
    // record without regard to the answer.
    const auto decline = [](juce::var& record)
    {
        record.getDynamicObject()->setProperty("name", "changed");
        return false;
    };
    EXPECT_FALSE(writeTrackRawUpdate(api, track->handle(), track->guid(), decline));
    EXPECT_FALSE(writeCueRawUpdate(api, item->handle(), item->guid(), decline));
    // Agreeing is not enough: the callback swapped the object for a string, and that must not be
    // stored.
    EXPECT_FALSE(writeCueRawUpdate(api, item->handle(), item->guid(),
                                   [](juce::var& record)
                                   {
                                       record = juce::var("no object");
                                       return true;
                                   }));
    EXPECT_EQ(central(legacy::tracksSection, track->guid()), trackBefore);
    EXPECT_EQ(central(legacy::cuesSection, item->guid()), cueBefore);
    EXPECT_EQ(*item->string(legacy::objectCopyKey), cueBefore);
    // Without a track or item handle the update fails, even though the GUID is valid and the edit
    // agrees.
    EXPECT_FALSE(writeTrackRawUpdate(api, nullptr, track->guid(), mark));
    EXPECT_FALSE(writeCueRawUpdate(api, nullptr, item->guid(), mark));
}

TEST_F(RawRecordUpdateTest, ACueRecordTakesTheKeysThatFollowTheItem)
{
    auto* track = build.cueList();
    struct Case
    {
        const char* what;
        double storedDuration;
        double itemLength;
        double colour;
        double duration;
        double storedColour;
    };
    // A custom green, as REAPER stores it.
    const double green = 16842496;
    // The item's length replaces the stored duration except in the first case, where a 0.0004 s
    // cue sits on a 1 ms item and keeps its shorter value. At 2 ms the item no longer stands for
    // that cue, so 0.002 is stored. An item colour of 0 means none is set, and the record keeps
    // its own 5.
    const Case cases[] = {
        {"a cue under a millisecond on a 1 ms item", 0.0004, 0.001, 0.0, 0.0004, 5.0},
        {"the same cue on a longer item", 0.0004, 0.002, green, 0.002, green},
        {"a longer cue", 1.0, 2.5, 0.0, 2.5, 5.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* item = build.item(track, 4.0, c.itemLength);
        item->setValue("I_CUSTOMCOLOR", c.colour);
        // The position, track and identity keys are wrong on purpose, so that a key left untouched
        // by the update is noticed.
        const std::string record = R"({"name": "One", "guid": "{OLD}", "mediaItem": 3, "position": 1,
            "trackGUID": "{ELSEWHERE}", "color": 5, "duration": )" +
                                   std::to_string(c.storedDuration) + "}";
        build.record(legacy::cuesSection, item->guid(), record);
        ASSERT_TRUE(writeCueRawUpdate(api, item->handle(), item->guid(), mark));
        const auto stored = legacy::parseObject(central(legacy::cuesSection, item->guid()));
        ASSERT_TRUE(stored);
        // These two keys are removed from a cue record, whereas a track record gets its "guid"
        // written.
        EXPECT_FALSE(stored->getDynamicObject()->hasProperty("guid"));
        EXPECT_FALSE(stored->getDynamicObject()->hasProperty("mediaItem"));
        // The record said 1 and {ELSEWHERE}; the position and track of the item itself replace
        // them.
        EXPECT_EQ(legacy::numericProperty(*stored, "position"), 4.0);
        EXPECT_EQ(legacy::numericProperty(*stored, "duration"), c.duration);
        EXPECT_EQ(legacy::stringProperty(*stored, "trackGUID"), track->guid());
        EXPECT_EQ(legacy::numericProperty(*stored, "color"), c.storedColour);
        EXPECT_EQ(legacy::numericProperty(*stored, "mark"), 7.0);
        EXPECT_EQ(*item->string(legacy::objectCopyKey), legacy::recordText(*stored));
    }
}

TEST_F(RawRecordUpdateTest, ARefusedWriteOfEitherCopyIsAFailure)
{
    struct Case
    {
        const char* function;
        const char* key;
    };
    // One case for each stored text: copy and central record for the track and the cue, the
    // central record alone for the timecode.
    const Case cases[] = {
        {"GetSetMediaTrackInfo_String", legacy::objectCopyKey}, {"SetProjExtState", legacy::tracksSection},
        {"GetSetMediaItemInfo_String", legacy::objectCopyKey},  {"SetProjExtState", legacy::cuesSection},
        {"SetProjExtState", legacy::timecodesSection},
    };
    Timecode show;
    show.name = "Show";
    show.number = 1;
    const auto timecode = build.timecode(show);
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0, "One");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.function) + " " + c.key);
        // The section or key picks the one write to refuse, and once leaves the other writes
        // alone.
        sim.refuse(c.function, c.key, sim::RefuseMode::once);
        const bool track1 = writeTrackRawUpdate(api, track->handle(), track->guid(), mark);
        const bool cue = writeCueRawUpdate(api, item->handle(), item->guid(), mark);
        const bool tc = writeTimecodeRawUpdate(api, timecode, mark);
        // Bools add up as 0 or 1, so 2 means that exactly one update reported failure and the
        // other two went through.
        EXPECT_EQ(track1 + cue + tc, 2);
        // Clears the refusal so that it cannot reach into the next case.
        sim.faults().clear();
    }
}

TEST_F(RawRecordUpdateTest, InsideAWriteTheRecordIsPutBackWhenItRestores)
{
    auto* track = build.cueList();
    auto* item = build.cue(track, 1.0, 1.0, "One");
    const auto trackBefore = central(legacy::tracksSection, track->guid());
    const auto cueBefore = central(legacy::cuesSection, item->guid());
    {
        // The inner block ends the transaction before the records are compared, so the checks see
        // the project after it has closed.
        WriteTransaction write(api, nullptr, "TVRN: Test", UNDO_STATE_MISCCFG);
        EXPECT_TRUE(writeTrackRawUpdate(api, track->handle(), track->guid(), mark, &write));
        EXPECT_TRUE(writeCueRawUpdate(api, item->handle(), item->guid(), mark, &write));
        // Shows that the record had really changed, as otherwise the comparisons after the
        // rollback would prove nothing.
        EXPECT_NE(central(legacy::cuesSection, item->guid()), cueBefore);
        write.rollBack("rolled back");
    }
    // Both the central record and the copy have to return to the earlier text; restoring one alone
    // would leave them in disagreement.
    EXPECT_EQ(central(legacy::tracksSection, track->guid()), trackBefore);
    EXPECT_EQ(*track->string(legacy::objectCopyKey), trackBefore);
    EXPECT_EQ(central(legacy::cuesSection, item->guid()), cueBefore);
    EXPECT_EQ(*item->string(legacy::objectCopyKey), cueBefore);
}

TEST_F(RawRecordUpdateTest, ATimecodeRecordIsCentralOnly)
{
    Timecode show;
    show.name = "Show";
    show.number = 1;
    const auto guid = build.timecode(show);
    ASSERT_TRUE(writeTimecodeRawUpdate(api, guid, mark));
    const auto stored = legacy::parseObject(central(legacy::timecodesSection, guid));
    ASSERT_TRUE(stored);
    EXPECT_EQ(legacy::numericProperty(*stored, "mark"), 7.0);
    EXPECT_EQ(legacy::stringProperty(*stored, "name"), "Show");
    // An update never creates a record: an unknown GUID is a failure.
    EXPECT_FALSE(writeTimecodeRawUpdate(api, "{MISSING}", mark));
    build.record(legacy::timecodesSection, "{BROKEN}", "{");
    // A track with a broken central record can fall back on its copy; a timecode has none, so the
    // update fails.
    EXPECT_FALSE(writeTimecodeRawUpdate(api, "{BROKEN}", mark));
}
} // namespace tvrn::detail
