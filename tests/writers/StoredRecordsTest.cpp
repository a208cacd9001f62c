/*
 * Checks how a stored record is chosen between the project's central section and the copy kept on
 * the track or item itself. The central text is tried first and the copy is used when that text
 * does not parse to an object. The result carries the parsed record, the exact text it came from
 * and which source supplied it.
 */
#include "writers/StoredRecords.h"

#include "model/LegacySchema.h"
#include "support/SimFixture.h"

namespace tvrn::detail
{
namespace
{
class StoredRecordsTest : public testing::SimFixture
{
};
} // namespace

TEST_F(StoredRecordsTest, TheCentralRecordWinsAndTheCopyStandsIn)
{
    auto* t = build.track("T");
    struct Case
    {
        std::string central, copy;
        std::optional<std::string> textRead;
        bool fromCopy;
    };
    // Valid JSON is not enough: "[1, 2]" parses but is no object, so the copy is read instead. The
    // copy must pass the same test, which is why "\"text\"" yields no record.
    const std::vector<Case> cases{
        {R"({"name": "central"})", R"({"name": "copy"})", R"({"name": "central"})", false},
        {"garbled", R"({"name": "copy"})", R"({"name": "copy"})", true},
        {"[1, 2]", R"({"name": "copy"})", R"({"name": "copy"})", true},
        {"", R"({"name": "copy"})", R"({"name": "copy"})", true},
        {"garbled", "\"text\"", std::nullopt, false},
        {"", "", std::nullopt, false},
    };
    for (const auto& c : cases)
    {
        auto* item = build.item(t, 0, 1);
        build.record(legacy::cuesSection, item->guid(), c.central);
        item->setString(legacy::objectCopyKey, c.copy);
        const auto read = itemRecord(api, item->handle());
        ASSERT_EQ(read.has_value(), c.textRead.has_value()) << c.central;
        if (!read)
            continue;
        EXPECT_EQ(read->textRead, *c.textRead);
        EXPECT_EQ(read->fromObjectCopy, c.fromCopy);
        EXPECT_EQ(legacy::stringProperty(read->record, "name"), c.fromCopy ? "copy" : "central");
    }
}

TEST_F(StoredRecordsTest, TrackRecordsAndTheStoredType)
{
    auto* central = build.recordedTrack("A", R"({"type": 3})");
    auto* copyOnly = build.track("B");
    copyOnly->setString(legacy::objectCopyKey, R"({"type": 2})");
    auto* untyped = build.recordedTrack("C", R"({"type": 12})");

    EXPECT_EQ(storedTrackType(api, central->guid()), TrackType::Temp);
    // The stored type comes from the central record alone; the copy holds type 2, which
    // trackRecord does find below. Type 12 and an unknown GUID also give no type.
    EXPECT_EQ(storedTrackType(api, copyOnly->guid()), std::nullopt);
    EXPECT_EQ(storedTrackType(api, untyped->guid()), std::nullopt);
    EXPECT_EQ(storedTrackType(api, "{missing}"), std::nullopt);

    const auto fromCopy = trackRecord(api, copyOnly->handle());
    ASSERT_TRUE(fromCopy);
    EXPECT_TRUE(fromCopy->fromObjectCopy);
    EXPECT_EQ(legacy::trackType(fromCopy->record), TrackType::Flash);
}
} // namespace tvrn::detail
