/*
 * Runs two writes that update a record in place, a stored command and a set length, on items whose
 * own custom colour is 0 while their central record holds a green. Each case builds a track and an
 * item, overwrites the central record, writes through the CueWriter and then reads back both
 * places a record is kept: the central section and the object copy on the item.
 */
#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "support/ProjectBuilder.h"
#include "support/SimFixture.h"

#include <functional>

namespace tvrn::testing
{
namespace
{
class CueRecordUpdateTest : public SimFixture
{
protected:
    CueWriter writer{api};
};
} // namespace

// Writes that update a record in place take the item's colour only when it has a custom one.
TEST_F(CueRecordUpdateTest, AnItemWithoutCustomColourKeepsTheRecordsColour)
{
    using Write = std::function<WriteResult(const CueWriter&, sim::SimTrack*, sim::SimItem*)>;
    struct Case
    {
        const char* what;
        TrackType type;
        Write write;
    };
    const Case cases[] = {
        {"a stored command", TrackType::Command,
         [](const CueWriter& w, sim::SimTrack* track, sim::SimItem* item) {
             return w.storeCueCommand(track->guid(), item->guid(), CueCommand{"Top", {}, false, {}});
         }},
        {"a set length", TrackType::Temp,
         [](const CueWriter& w, sim::SimTrack* track, sim::SimItem* item)
         { return w.setCueDuration(track->guid(), item->guid(), 2.5); }},
    };
    // A custom green, as REAPER stores it (0x1000000 | native colour).
    const double green = 16842496;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* track = build.cueList(c.type, trackTypeName(c.type));
        auto* item = build.cue(track, 1.0, 1.0, "Hold");
        // The green can only come from the record: 16777216 + 65280 = 16842496. With 0 on the
        // item, a write that took the item's colour would lose it.
        ASSERT_EQ(item->value("I_CUSTOMCOLOR"), 0.0);
        build.record(legacy::cuesSection, item->guid(),
                     R"({"name": "Hold", "cueNumber": 1, "duration": 1, "color": 16842496})");

        ASSERT_TRUE(c.write(writer, track, item).ok);
        const auto record = legacy::parseObject(build.cueRecord(item));
        ASSERT_TRUE(record);
        EXPECT_EQ(legacy::numericProperty(*record, "color"), std::optional<double>(green));
        // The write has to refresh the object copy too, so both hold the same text.
        EXPECT_EQ(item->string(legacy::objectCopyKey), build.cueRecord(item));
    }
}
} // namespace tvrn::testing
