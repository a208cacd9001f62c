/*
 * Checks the records left behind for deleted tracks and timecodes that are bound to the console. A
 * tombstone is the old record, filed under the object's key in a section for deleted objects, with
 * that key also written into it. Unbound objects and unreadable records leave nothing.
 */
#include "writers/Tombstones.h"

#include "model/LegacySchema.h"
#include "support/SimFixture.h"

namespace tvrn::detail
{
namespace
{
class TombstonesTest : public testing::SimFixture
{
protected:
    std::string stored(const char* section, const std::string& key) { return build.record(section, key); }
};

// The "{OLD}" GUID and the "extra" list are there to show what a tombstone replaces and what it
// carries over unchanged.
std::string trackRecord(const std::string& trackGuid, const std::string& sequenceGuid)
{
    return R"({"type": 2, "name": "Lights", "reaperTrackGUID": "{OLD}", "extra": [1, 2],
               "gma3Sync": {"gma3": {"gma3TrackGUID": ")" +
           trackGuid + R"(", "gma3SequenceGUID": ")" + sequenceGuid + R"("}}})";
}
} // namespace

TEST_F(TombstonesTest, BoundTracksLeaveTheirRecordBehind)
{
    writeTombstoneIfGma3Bound(api, "{T1}", trackRecord("g-track", "g-seq"));
    const auto tomb = legacy::parseObject(stored(legacy::deletedTracksSection, "{T1}"));
    ASSERT_TRUE(tomb);
    // The key passed in wins over the GUID in the record, so "{OLD}" becomes "{T1}".
    EXPECT_EQ(legacy::stringProperty(*tomb, "reaperTrackGUID"), "{T1}");
    EXPECT_EQ(legacy::stringProperty(*tomb, "name"), "Lights");
    EXPECT_EQ(legacy::collectionValues(legacy::objectProperty(*tomb, "extra")).size(), 2u);
    EXPECT_EQ(stored(legacy::deletedTracksSection, "{T1}"), legacy::recordText(*tomb));
    const auto decoded = legacy::decodeTombstone("{T1}", *tomb);
    EXPECT_EQ(decoded.gma3TrackGUID, "g-track");
    EXPECT_EQ(decoded.gma3SequenceGUID, "g-seq");
}

TEST_F(TombstonesTest, UnboundTracksLeaveNothing)
{
    // A track counts as bound only when it has both the track and the sequence GUID; either one
    // empty is enough to skip it. Text that is not a JSON object is skipped too, including the
    // valid array "[1]".
    writeTombstoneIfGma3Bound(api, "{T2}", trackRecord("", "g-seq"));
    writeTombstoneIfGma3Bound(api, "{T3}", trackRecord("g-track", ""));
    writeTombstoneIfGma3Bound(api, "{T4}", "not json");
    writeTombstoneIfGma3Bound(api, "{T5}", "[1]");
    EXPECT_TRUE(build.project().extState().keys(legacy::deletedTracksSection).empty());
}

TEST_F(TombstonesTest, BoundTimecodesLeaveTheirRecordBehind)
{
    writeTimecodeTombstoneIfGma3Bound(
        api, "{C1}", R"({"name": "Show", "number": 3, "gma3Sync": {"gma3TimecodeGUID": "g-tc"}})");
    writeTimecodeTombstoneIfGma3Bound(api, "{C2}", R"({"name": "Unbound", "number": 4})");
    writeTimecodeTombstoneIfGma3Bound(api, "{C3}", "");

    // The unbound record and the empty text leave no key, so "{C1}" stands alone.
    EXPECT_EQ(build.project().extState().keys(legacy::deletedTimecodesSection),
              std::vector<std::string>{"{C1}"});
    const auto tomb = legacy::parseObject(stored(legacy::deletedTimecodesSection, "{C1}"));
    ASSERT_TRUE(tomb);
    const auto decoded = legacy::decodeTimecodeTombstone("{C1}", *tomb);
    EXPECT_EQ(decoded.timecodeGUID, "{C1}");
    EXPECT_EQ(decoded.number, std::optional<double>(3));
    EXPECT_EQ(decoded.gma3TimecodeGUID, "g-tc");
    // The source record has no such property; it is added from the key.
    EXPECT_EQ(legacy::stringProperty(*tomb, "timecodeGUID"), "{C1}");
}
} // namespace tvrn::detail
