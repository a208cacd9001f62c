/*
 * Tests how the gma3Sync part of a project record is written, read and cleared, first as pure
 * edits on parsed records and then through a Gma3Bindings object on a simulated project. An edit
 * returns whether it applied, and a refused one leaves the record alone. Track and cue records
 * exist twice, in a project section keyed by GUID and on the object itself, and a write has to
 * bring both to the same text. The project-wide calls are judged by their counts and by what
 * remains in the records.
 */
#include "sync/Gma3Bindings.h"

#include "model/LegacySchema.h"
#include "shared/JsonLine.h"
#include "support/SimFixture.h"

namespace tvrn::sync
{
namespace
{
// Text that is no JSON object comes back as a plain string value instead of failing, so "[1]" in
// the case table stands for a record that is not an object.
juce::var parsed(const std::string& text)
{
    auto record = legacy::parseObject(text);
    return record ? *record : juce::var(juce::String(text));
}

// Comparing serialised lines makes property order part of each expectation, while the spacing of
// the input literals drops out.
std::string line(const juce::var& value)
{
    return json::toLine(value);
}

class Gma3BindingsTest : public testing::SimFixture
{
protected:
    Gma3Bindings bindings{api};

    juce::var stored(const char* section, const std::string& key)
    {
        return parsed(build.record(section, key));
    }
};
} // namespace

TEST_F(Gma3BindingsTest, RecordEditsShapeTheBindingInPlace)
{
    using Edit = std::function<bool(juce::var&)>;
    struct Case
    {
        const char* what;
        std::string record;
        Edit edit;
        std::string after; // empty: refused, the record unchanged
    };
    const auto event = parsed(R"({"role": "cue", "gma3EventAddress": "E1"})");
    // ensureTrackBinding rebuilds sequence from the record: num, page, exec and tc become number,
    // page, executor and timecode. In the second case number goes from 1 to 3, and page 4
    // disappears because the record has no page. Other keys such as events and gma3 stay. Keys
    // already there keep their place and new ones are appended, so schemaVersion follows gma3
    // there but comes first in a fresh binding.
    const Case cases[] = {
        {"a text binding becomes the track binding",
         R"({"num": 3, "page": 1, "exec": 2, "tc": "{TC}", "gma3Sync": "x"})",
         [](juce::var& r) { return gma3metadata::ensureTrackBinding(r, "{T}"); },
         R"({"num":3,"page":1,"exec":2,"tc":"{TC}","gma3Sync":{"schemaVersion":1,"reaperTrackGUID":"{T}",)"
         R"("sequence":{"number":3,"page":1,"executor":2,"timecode":"{TC}"},"events":{}}})"},
        {"a page gone from the record goes from the binding",
         R"({"num": 3, "gma3Sync": {"sequence": {"number": 1, "page": 4}, "events": {"cue": {}}, "gma3": {"a": 1}}})",
         [](juce::var& r) { return gma3metadata::ensureTrackBinding(r, "{T}"); },
         R"({"num":3,"gma3Sync":{"sequence":{"number":3},"events":{"cue":{}},"gma3":{"a":1},)"
         R"("schemaVersion":1,"reaperTrackGUID":"{T}"}})"},
        {"clearing a track without a binding leaves an empty one", R"({"num": 3})",
         gma3metadata::clearTrackGma3Binding, R"({"num":3,"gma3Sync":{}})"},
        {"clearing a track keeps sequence and events",
         R"({"gma3Sync": {"sequence": {}, "events": {}, "gma3": {"a": 1}}})",
         gma3metadata::clearTrackGma3Binding, R"({"gma3Sync":{"sequence":{},"events":{}}})"},
        {"a cue binding keeps its events", R"({"gma3Sync": {"events": {"cue": {"x": 1}}, "other": 2}})",
         [](juce::var& r) { return gma3metadata::ensureCueBinding(r, "{I}", "{T}"); },
         R"({"gma3Sync":{"events":{"cue":{"x":1}},"other":2,"schemaVersion":1,"reaperItemGUID":"{I}",)"
         R"("reaperTrackGUID":"{T}"}})"},
        {"an event of a role replaces that role only",
         R"({"gma3Sync": {"events": {"cue": {"x": 1}, "action-start": {"y": 2}}}})",
         [&event](juce::var& r) { return gma3metadata::setCueEventBinding(r, "{I}", "", "cue", event); },
         R"({"gma3Sync":{"events":{"cue":{"role":"cue","gma3EventAddress":"E1"},"action-start":{"y":2}},)"
         R"("schemaVersion":1,"reaperItemGUID":"{I}","reaperTrackGUID":""}})"},
        {"an event without a role", R"({"a": 1})",
         [&event](juce::var& r) { return gma3metadata::setCueEventBinding(r, "{I}", "{T}", "", event); }, ""},
        {"an event that is text", R"({"a": 1})",
         [](juce::var& r) { return gma3metadata::setCueEventBinding(r, "{I}", "{T}", "cue", "E1"); }, ""},
        {"clearing events keeps the rest",
         R"({"gma3Sync": {"events": {"cue": {}}, "reaperItemGUID": "{I}"}})",
         gma3metadata::clearCueEventBindings, R"({"gma3Sync":{"events":{},"reaperItemGUID":"{I}"}})"},
        {"clearing a timecode", R"({"number": 1, "gma3Sync": {"gma3TimecodeGUID": "G"}})",
         gma3metadata::clearTimecodeGma3Binding, R"({"number":1})"},
        {"no record", "[1]", gma3metadata::clearTimecodeGma3Binding, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto record = parsed(c.record);
        // Taken from the parsed value, since the literal's spacing would not match the serialised
        // form.
        const auto before = line(record);
        EXPECT_EQ(c.edit(record), !c.after.empty());
        EXPECT_EQ(line(record), c.after.empty() ? before : c.after);
    }
    const auto record = parsed(R"({"gma3Sync": {"events": {"cue": {"x": 1}}}})");
    EXPECT_EQ(line(gma3metadata::cueEventBinding(record, "cue")), R"({"x":1})");
    // A role without an event and a gma3Sync that is no object both read as void, not as an error.
    EXPECT_TRUE(gma3metadata::cueEventBinding(record, "action-end").isVoid());
    EXPECT_TRUE(gma3metadata::cueEventBinding(parsed(R"({"gma3Sync": 1})"), "cue").isVoid());
}

TEST_F(Gma3BindingsTest, ObjectsAreReadFromEitherCopyAndWrittenToBoth)
{
    auto* track = build.cueList(TrackType::CueList, "Lights");
    auto* item = build.cue(track, 2.0, 1.0, "One");
    // Both section records are made unusable, one as broken JSON and one as blank text, so the
    // name found later cannot have come from the section.
    build.record(legacy::tracksSection, track->guid(), "{broken");
    build.record(legacy::cuesSection, item->guid(), "");

    ASSERT_TRUE(bindings.ensureTrackBinding(track->handle()));
    ASSERT_TRUE(bindings.setCueEventBinding(item->handle(), "cue", parsed(R"({"gma3EventAddress": "E"})")));

    const auto trackRecord = stored(legacy::tracksSection, track->guid());
    EXPECT_EQ(legacy::stringProperty(trackRecord, "name"), "Lights");
    EXPECT_EQ(legacy::stringProperty(legacy::objectProperty(trackRecord, "gma3Sync"), "reaperTrackGUID"),
              track->guid());
    // After a write the two copies must be the same text, which also shows that the broken section
    // record was replaced.
    EXPECT_EQ(*track->string(legacy::objectCopyKey), build.record(legacy::tracksSection, track->guid()));
    EXPECT_EQ(line(bindings.cueEventBinding(item->handle(), "cue")), R"({"gma3EventAddress":"E"})");
    // The caller passed only the item's handle, so the track GUID in the cue's binding was found
    // through the item.
    const auto cueRecord = stored(legacy::cuesSection, item->guid());
    EXPECT_EQ(legacy::stringProperty(legacy::objectProperty(cueRecord, "gma3Sync"), "reaperTrackGUID"),
              track->guid());
    EXPECT_EQ(*item->string(legacy::objectCopyKey), build.record(legacy::cuesSection, item->guid()));

    auto* plain = build.item(track, 5.0, 1.0);
    EXPECT_FALSE(bindings.ensureCueBinding(plain->handle()));
    EXPECT_FALSE(bindings.ensureTrackBinding(nullptr));
    EXPECT_TRUE(bindings.cueEventBinding(plain->handle(), "cue").isVoid());
}

TEST_F(Gma3BindingsTest, ProjectWideBindingTouchesTypedTracksOnly)
{
    Timecode show;
    show.name = "Show";
    show.number = 1;
    show.gma3TimecodeGUID = "G-TC";
    const auto timecode = build.timecode(show);
    SequenceTrack lights;
    lights.type = TrackType::CueList;
    lights.name = "Lights";
    lights.tc = timecode;
    lights.gma3SequenceGUID = "G-SEQ";
    auto* first = build.sequence(lights);
    lights.name = "Lights 2";
    auto* second = build.sequence(lights);
    build.cue(first, 1.0, 1.0, "One");
    build.cue(second, 1.0, 1.0, "Two");
    // Neither this item nor the audio track with its own item may show up in the counts, which
    // stay at two tracks and two items.
    build.item(second, 3.0, 1.0);
    auto* audio = build.plainTrack("Audio");
    build.item(audio, 0.0, 10.0);
    // Both copies are joined into one text so that a change to either is caught; a missing copy on
    // the object counts as empty.
    const auto audioBefore = audio->string(legacy::objectCopyKey).value_or("") +
                             build.record(legacy::tracksSection, audio->guid());

    const auto bound = bindings.initializeProjectBindings();
    EXPECT_EQ(bound.tracks, 2);
    EXPECT_EQ(bound.items, 2);
    // Initialising counts no timecode, while the reset below counts the one whose binding it
    // removes.
    EXPECT_EQ(bound.timecodes, 0);

    const auto reset = bindings.resetProjectBindings();
    EXPECT_EQ(reset.tracks, 2);
    EXPECT_EQ(reset.items, 2);
    EXPECT_EQ(reset.timecodes, 1);
    // The timecode loses gma3Sync altogether, whereas a track keeps the property without its gma3
    // part.
    EXPECT_FALSE(stored(legacy::timecodesSection, timecode).getDynamicObject()->hasProperty("gma3Sync"));
    const auto sync = legacy::objectProperty(stored(legacy::tracksSection, first->guid()), "gma3Sync");
    EXPECT_FALSE(sync.getDynamicObject()->hasProperty("gma3"));
    EXPECT_EQ(audio->string(legacy::objectCopyKey).value_or("") +
                  build.record(legacy::tracksSection, audio->guid()),
              audioBefore);
}

TEST_F(Gma3BindingsTest, WithoutAProjectNothingIsCounted)
{
    // With a track present, the zeros must come from the refused EnumProjects call and not from an
    // empty project.
    build.cueList();
    sim.refuse("EnumProjects");
    for (const auto& counts : {bindings.initializeProjectBindings(), bindings.resetProjectBindings()})
        EXPECT_EQ(counts.tracks + counts.items + counts.timecodes, 0);
}
} // namespace tvrn::sync
