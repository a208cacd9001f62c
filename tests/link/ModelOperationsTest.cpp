/*
 * Applies batches of timecode, track, cue and binding operations to a simulated REAPER project and
 * reads the outcome back through ProjectReader, the stored records or a project image. An object
 * made in a batch can be named by later operations through its ref, and the reply's created list
 * tells which GUID the ref became. The operations run in order, so a ref has to be made before it
 * is used. A refused operation gets its own result with a message, and the ones after it still
 * run. Undo needs the hook defined here, because part of the model lives in stored records.
 */
#include "BatchFixture.h"

#include "host/UndoConfig.h"
#include "link/MediaOperations.h"
#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "support/ProjectImage.h"
#include "writers/WriteSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
// The extension's undo-state hook while it lives, so that undo brings the records back.
class UndoHook
{
public:
    // Keeps references to the simulator, which has to outlive this object. A constructor cannot
    // use ASSERT_TRUE, which returns from the function, so a failed registration is noted and the
    // test goes on.
    UndoHook(sim::SimReaper& reaper, const ReaperApi& api) : sim(reaper)
    {
        EXPECT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api));
    }
    // Takes the hook out even when a fatal assertion leaves the test early.
    ~UndoHook() { host::unregisterUndoConfig(sim.pluginInfo()); }
    // A copy would unregister the same hook a second time when it is destroyed.
    UndoHook(const UndoHook&) = delete;
    UndoHook& operator=(const UndoHook&) = delete;

private:
    sim::SimReaper& sim;
};

class ModelOperationsTest : public BatchFixture
{
protected:
    // The editor's refs and the GUIDs they became.
    static std::map<std::string, std::string> createdOf(const Json& reply)
    {
        // The map has one entry per ref. If a ref were listed twice, the later GUID would stay.
        std::map<std::string, std::string> created;
        for (const auto& entry : reply["created"])
            created[entry["editor"]] = entry["reaper"];
        return created;
    }

    // Reads the project afresh on every call, so a snapshot kept in a variable does not see later
    // operations.
    ProjectSnapshot read() const { return ProjectReader(api).readCurrentProject(); }

    const SequenceTrack* trackOf(const std::string& guid) const
    {
        // Static, so that the returned pointer is still valid after the function ends. The next
        // call replaces the snapshot, which is why the tests use the pointer at once and do not
        // keep it.
        static ProjectSnapshot snapshot;
        snapshot = read();
        for (const auto& track : snapshot.tracks)
            if (track.guid == guid)
                return &track;
        return nullptr;
    }

    Json stored(const char* section, const std::string& key) const
    {
        // The null project means the current one. A missing record gives a null value, while text
        // that is no JSON throws and fails the test.
        const std::string text = api.projectExtState(nullptr, section, key);
        return text.empty() ? Json() : Json::parse(text);
    }

    std::string guidOf(sim::SimTrack* track) const { return track->guid(); }
    std::string guidOf(sim::SimItem* item) const { return api.itemGuid(item->handle()); }
};

TEST_F(ModelOperationsTest, ARefChainPutsTheCueOnTheNewTrackInTheNewTimecode)
{
    // The refs form a chain: the track names the timecode by "tc" and the cue names the track by
    // "t1". No GUID is known when the batch is written.
    const Json reply = apply(R"([
        {"op": "timecode.create", "ref": "tc", "name": "Show", "number": 2},
        {"op": "track.create", "ref": "t1", "type": 1, "name": "Front", "number": 5, "page": 2, "executor": 201,
         "timecode": "tc"},
        {"op": "cue.create", "ref": "c1", "track": "t1", "name": "Open", "number": 1, "fadeTime": 2,
         "position": 4, "duration": 3, "tags": ["warm", 7]}])");

    EXPECT_EQ(reply["results"],
              Json::array({ok(0, "timecode.create"), ok(1, "track.create"), ok(2, "cue.create")}));
    auto created = createdOf(reply);
    // Three entries for three creations; the folder track that comes with the timecode is not
    // among them.
    ASSERT_EQ(created.size(), 3u);
    const ProjectSnapshot snapshot = read();
    ASSERT_EQ(snapshot.timecodes.size(), 1u);
    EXPECT_EQ(snapshot.timecodes[0].guid, created["tc"]);
    // No frame rate was sent, so this is the value a new timecode gets by itself.
    EXPECT_EQ(snapshot.timecodes[0].fps, 25.0);
    // The folder track is not read as a cue list either, so the snapshot has one track.
    ASSERT_EQ(snapshot.tracks.size(), 1u);
    const SequenceTrack& track = snapshot.tracks[0];
    EXPECT_EQ(track.guid, created["t1"]);
    EXPECT_EQ(track.tc, created["tc"]);
    EXPECT_EQ(track.num, 5.0);
    EXPECT_EQ(track.page, 2.0);
    EXPECT_EQ(track.exec, 201.0);
    ASSERT_EQ(track.items.size(), 1u);
    const CueEvent& cue = track.items[0];
    EXPECT_EQ(cue.guid, created["c1"]);
    EXPECT_EQ(cue.name, "Open");
    EXPECT_EQ(cue.fadeTime, 2.0);
    EXPECT_EQ(cue.position, 4.0);
    EXPECT_EQ(cue.duration, 3.0);
    // The tag 7 was sent as a number and is stored as text.
    EXPECT_EQ(cue.tags, (std::vector<std::string>{"warm", "7"}));
    // The folder made with the timecode is no cue list of the batch.
    EXPECT_EQ(created["t1"], snapshot.tracks[0].guid);
}

TEST_F(ModelOperationsTest, ACueWithoutPositionOrDurationStartsAtZeroForOneSecond)
{
    sim::SimTrack* lights = build.cueList();
    const Json reply =
        apply("[{\"op\": \"cue.create\", \"ref\": \"c\", \"track\": \"" + guidOf(lights) + "\"}]");

    EXPECT_EQ(reply["results"][0], ok(0, "cue.create"));
    const auto cues = read().tracks.at(0).items;
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].position, 0.0);
    EXPECT_EQ(cues[0].duration, 1.0);
}

TEST_F(ModelOperationsTest, AnOperationWithoutARefNamesNothingLater)
{
    sim::SimTrack* lights = build.cueList();
    const std::string track = guidOf(lights);
    // The first operation succeeds but has no ref. The edit and the deletion after it name no cue,
    // and they must fail instead of falling back on the cue made last.
    const Json reply = apply(R"([{"op": "cue.create", "track": ")" + track + R"(", "name": "Made"},
        {"op": "cue.edit", "track": ")" +
                             track + R"(", "name": "Renamed"},
        {"op": "cue.delete", "track": ")" +
                             track + R"("},
        {"op": "binding.set", "kind": "cue", "gma3Sync": {"cue": "x"}}])");

    // The created list stays empty although a cue was made, because an entry needs a ref to be
    // listed under.
    EXPECT_EQ(reply["created"], Json::array());
    // Starts at 1, because operation 0 is the creation that succeeds.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(reply["results"][i]["ok"], false) << i;
    const auto cues = read().tracks.at(0).items;
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].name, "Made");
}

TEST_F(ModelOperationsTest, TheSecondCreateOfARefReplacesTheFirst)
{
    const Json reply = apply(R"([{"op": "track.create", "ref": "t", "name": "First"},
                                 {"op": "track.create", "ref": "t", "name": "Second"},
                                 {"op": "track.edit", "guid": "t", "name": "Second, renamed"}])");

    const auto created = createdOf(reply);
    // The ref stands for one object at a time, the newer one.
    ASSERT_EQ(created.size(), 1u);
    const auto snapshot = read();
    ASSERT_EQ(snapshot.tracks.size(), 2u);
    // The first track stays in the project under its own name; just the ref has moved on. The edit
    // that names "t" therefore renames the second track.
    EXPECT_EQ(created.at("t"), snapshot.tracks[1].guid);
    EXPECT_EQ(snapshot.tracks[0].name, "First");
    EXPECT_EQ(snapshot.tracks[1].name, "Second, renamed");
}

TEST_F(ModelOperationsTest, ACueNumberThatDidNotFitIsToldWithTheResult)
{
    // The new cue at 2 s falls between cues at 1 s and 3 s, so its number has to lie between
    // theirs. The 5 it asks for does not fit there.
    sim::SimTrack* lights = build.cueList();
    build.cue(lights, 1.0, 1.0);
    build.cue(lights, 3.0, 2.0);
    const Json result =
        applyOne(R"({"op": "cue.create", "track": ")" + guidOf(lights) + R"(", "number": 5, "position": 2})");

    EXPECT_EQ(result["ok"], true);
    // The operation succeeds and tells of the changed number in the message, so a caller that
    // looks at ok alone would miss it.
    EXPECT_FALSE(result.value("message", "").empty());
    const auto cues = read().tracks.at(0).items;
    ASSERT_EQ(cues.size(), 3u);
    // The fallbacks 0.0 and 9.0 lie outside the allowed range, so a cue without any number fails
    // both checks.
    EXPECT_GT(cues[1].cueNumber.value_or(0.0), 1.0);
    EXPECT_LT(cues[1].cueNumber.value_or(9.0), 2.0);
}

TEST_F(ModelOperationsTest, WriterRefusalsAreTheOperationsResults)
{
    const std::string tc = build.timecode("Show", 1);
    // Each refusal has one cause: an empty name, number 1 that the existing timecode holds, 70000
    // above the upper bound of 65535, an unknown type, and a track that does not exist.
    const Json reply = apply(R"([{"op": "timecode.create", "ref": "t", "name": "", "number": 4},
        {"op": "timecode.create", "ref": "t", "name": "Again", "number": 1},
        {"op": "timecode.edit", "guid": ")" +
                             tc + R"(", "name": "Show", "number": 70000},
        {"op": "track.create", "ref": "s", "type": 12, "name": "Odd"},
        {"op": "cue.create", "ref": "c", "track": "{00000000-0000-0000-0000-000000000000}"}])");

    // The last entry is taken from the reply itself, so its message is not fixed here; that it
    // failed is checked separately below.
    EXPECT_EQ(reply["results"],
              Json::array({failed(0, "timecode.create", "Timecode name must not be empty"),
                           failed(1, "timecode.create", "Timecode number is already in use"),
                           failed(2, "timecode.edit", "Timecode number must be between 1 and 65535"),
                           failed(3, "track.create", "Unknown sequence type"), reply["results"][4]}));
    EXPECT_EQ(reply["results"][4]["ok"], false);
    // Refs of refused creations are not listed, so a ref in the reply stands for something that
    // was made.
    EXPECT_EQ(reply["created"], Json::array());
    // The one timecode left is the one from the setup.
    EXPECT_EQ(read().timecodes.size(), 1u);
}

TEST_F(ModelOperationsTest, TrackEditSetsTheTypeFirstAndStopsWhenItIsRefused)
{
    sim::SimTrack* lights = build.cueList(TrackType::CueList, "Lights");
    build.cue(lights, 1.0, 1.0);
    const std::string guid = guidOf(lights);
    const std::string tc = build.timecode("Show", 3);

    // Sending name and number along shows that a bad type stops the whole edit. If the metadata
    // were written first, the track would be called Never by the time the type is refused.
    for (const char* type : {"0.5", "9", "-1"})
        EXPECT_EQ(applyOne(R"({"op": "track.edit", "guid": ")" + guid + R"(", "type": )" + type +
                           R"(, "name": "Never", "number": 9})"),
                  failed(0, "track.edit", "Unknown sequence type"))
            << type;
    // A type change REAPER refuses part of is rolled back, and the metadata is not written.
    sim.refuse("GetSetMediaTrackInfo_String", "P_ICON", sim::RefuseMode::once);
    // The icon is one part of a type change, so refusing it once makes the change fail midway. The
    // type is read back as CueList below, which shows that the parts already written were undone.
    const Json refused = applyOne(R"({"op": "track.edit", "guid": ")" + guid +
                                  R"(", "type": 2, "name": "Never", "number": 9})");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(trackOf(guid)->name, "Lights");
    EXPECT_EQ(trackOf(guid)->type, TrackType::CueList);

    // A type with a fraction is accepted here, and 2.9 gives Flash, while the 0.5 above was
    // refused although 1 is a known type. The fraction is cut off, not rounded.
    const Json typed =
        applyOne(R"({"op": "track.edit", "guid": ")" + guid +
                 R"(", "type": 2.9, "name": "Flash", "number": 9, "timecode": ")" + tc + R"("})");
    EXPECT_EQ(typed, ok(0, "track.edit"));
    EXPECT_EQ(trackOf(guid)->type, TrackType::Flash);
    EXPECT_EQ(trackOf(guid)->name, "Flash");
    EXPECT_EQ(trackOf(guid)->num, 9.0);
    EXPECT_EQ(trackOf(guid)->tc, tc);

    // Without a type only the metadata changes; what is not sent is not kept.
    EXPECT_EQ(applyOne(R"({"op": "track.edit", "guid": ")" + guid + R"(", "name": "Side"})"),
              ok(0, "track.edit"));
    EXPECT_EQ(trackOf(guid)->type, TrackType::Flash);
    EXPECT_EQ(trackOf(guid)->name, "Side");
    // The number 9 and the timecode set by the edit before are cleared, so a sender has to repeat
    // the metadata it wants to keep. The type is the exception: left out, it stays Flash.
    EXPECT_EQ(trackOf(guid)->num, std::nullopt);
    EXPECT_EQ(trackOf(guid)->tc, "");
}

TEST_F(ModelOperationsTest, CueEditKeepsTagsTakesOrClearsTheCommandAndMovesTheItemLast)
{
    sim::SimTrack* commands = build.cueList(TrackType::Command, "Commands");
    sim::SimItem* item = build.cue(commands, 1.0, 1.0, "Go", {"kept"});
    const std::string track = guidOf(commands);
    const std::string guid = guidOf(item);
    // An open beginning: every use adds the remaining members and the closing brace.
    const std::string edit = R"({"op": "cue.edit", "track": ")" + track + R"(", "guid": ")" + guid + R"(", )";
    // Reads the project again on each use, so the checks see the state after the latest edit. It
    // relies on the test having one cue list with one cue.
    const auto cue = [&] { return read().tracks.at(0).items.at(0); };

    // Tags are not sent, and the one from the setup stays.
    EXPECT_EQ(applyOne(edit + R"("name": "Fire", "command": {"token": "Go+", "targetCue": 4}})"),
              ok(0, "cue.edit"));
    ASSERT_TRUE(cue().command.has_value());
    EXPECT_EQ(cue().command->token, "Go+");
    EXPECT_EQ(cue().command->targetCue, 4.0);
    EXPECT_EQ(cue().tags, std::vector<std::string>{"kept"});

    // With the command left out, the stored one is kept. The edit below sends null, which is
    // different and removes it.
    EXPECT_EQ(applyOne(edit + R"("name": "Still", "position": 6.5})"), ok(0, "cue.edit"));
    EXPECT_EQ(cue().name, "Still");
    EXPECT_EQ(cue().command->token, "Go+");
    EXPECT_EQ(cue().position, 6.5);

    EXPECT_EQ(applyOne(edit + R"("name": "Plain", "command": null})"), ok(0, "cue.edit"));
    EXPECT_FALSE(cue().command.has_value());
    EXPECT_EQ(cue().tags, std::vector<std::string>{"kept"});

    // A refused edit moves nothing.
    const Json refused = applyOne(edit + R"("name": "Far", "duration": -1, "position": 20})");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(cue().position, 6.5);
}

TEST_F(ModelOperationsTest, CueAndTrackDeletesGoThroughTheirWriters)
{
    sim::SimTrack* lights = build.cueList();
    sim::SimItem* item = build.cue(lights, 1.0, 1.0);
    const std::string tc = build.timecode("Show", 3);
    // The cue goes before its track, as its deletion looks it up on that track.
    const Json reply = apply(R"([{"op": "cue.delete", "track": ")" + guidOf(lights) + R"(", "guid": ")" +
                             guidOf(item) + R"("},
        {"op": "track.delete", "guid": ")" +
                             guidOf(lights) + R"("},
        {"op": "timecode.delete", "guid": ")" +
                             tc + R"("}])");

    EXPECT_EQ(reply["results"],
              Json::array({ok(0, "cue.delete"), ok(1, "track.delete"), ok(2, "timecode.delete")}));
    const auto snapshot = read();
    EXPECT_TRUE(snapshot.tracks.empty());
    EXPECT_TRUE(snapshot.timecodes.empty());
}

TEST_F(ModelOperationsTest, BindingSetStoresTheBindingWithRefsReplacedAtAnyDepth)
{
    const Json reply = apply(R"([{"op": "timecode.create", "ref": "tc", "name": "Show", "number": 2},
        {"op": "track.create", "ref": "t", "name": "Front", "timecode": "tc"},
        {"op": "cue.create", "ref": "c", "track": "t", "name": "Open"},
        {"op": "binding.set", "kind": "timecode", "guid": "tc", "gma3Sync": {"timecodeGUID": "tc"}},
        {"op": "binding.set", "kind": "track", "guid": "t",
         "gma3Sync": {"trackGUID": "console-1", "deep": {"list": ["tc", {"t": "t"}], "tc": 3}}},
        {"op": "binding.set", "kind": "cue", "guid": "c", "gma3Sync": {"cue": "c"}}])");

    // Prints the failing result itself, which carries the message.
    for (const auto& result : reply["results"])
        EXPECT_EQ(result["ok"], true) << result;
    auto created = createdOf(reply);
    EXPECT_EQ(stored(legacy::timecodesSection, created["tc"])["gma3Sync"],
              Json({{"timecodeGUID", created["tc"]}}));
    // A string value that equals a ref is replaced, in nested objects and in lists. Keys are left
    // alone: "tc" with the value 3 keeps its name, and so does the key "t" whose value becomes the
    // track's GUID. The text "console-1" is no ref and stays as sent.
    EXPECT_EQ(stored(legacy::tracksSection, created["t"])["gma3Sync"],
              Json::parse(R"({"trackGUID": "console-1", "deep": {"list": [")" + created["tc"] +
                          R"(", {"t": ")" + created["t"] + R"("}], "tc": 3}})"));
    EXPECT_EQ(stored(legacy::cuesSection, created["c"])["gma3Sync"], Json({{"cue", created["c"]}}));
    // The track's own copy carries it too.
    MediaTrack* track = detail::findTrack(api, nullptr, created["t"]);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(Json::parse(api.trackString(track, "P_EXT:TVRN"))["gma3Sync"]["trackGUID"], "console-1");
}

TEST_F(ModelOperationsTest, BindingSetWithAnythingButAnObjectUnbinds)
{
    sim::SimTrack* lights = build.cueList();
    const std::string guid = guidOf(lights);
    // Null, a text, a list and a number all count as no binding. Each round binds the track first,
    // so that there is something to remove.
    for (const char* binding : {"null", "\"text\"", "[1]", "4"})
    {
        ASSERT_EQ(applyOne(R"({"op": "binding.set", "kind": "track", "guid": ")" + guid +
                           R"(", "gma3Sync": {"trackGUID": "x"}})"),
                  ok(0, "binding.set"));
        ASSERT_TRUE(stored(legacy::tracksSection, guid).contains("gma3Sync"));
        EXPECT_EQ(applyOne(R"({"op": "binding.set", "kind": "track", "guid": ")" + guid +
                           R"(", "gma3Sync": )" + binding + "}"),
                  ok(0, "binding.set"));
        // The member is removed from the record, not set to null.
        EXPECT_FALSE(stored(legacy::tracksSection, guid).contains("gma3Sync")) << binding;
        // The rest of the record has to survive the unbinding.
        EXPECT_EQ(stored(legacy::tracksSection, guid)["name"], "Lights");
    }
    // Leaving the member out unbinds too. The track is already unbound here, so this also shows
    // that unbinding twice is no failure.
    EXPECT_EQ(applyOne(R"({"op": "binding.set", "kind": "track", "guid": ")" + guid + R"("})"),
              ok(0, "binding.set"));
}

TEST_F(ModelOperationsTest, BindingSetOnWhatHasNoRecordIsGone)
{
    sim::SimTrack* plain = build.plainTrack("Audio");
    sim::SimItem* bare = build.item(plain, 1.0, 1.0);
    sim::SimTrack* lights = build.cueList();
    // The record is valid JSON but a list, so it has no place for a binding and counts as no
    // record.
    build.record(legacy::timecodesSection, "{AAAAAAAA-0000-4000-8000-000000000000}", "[1, 2]");
    const std::string gone = "the object to bind is gone";
    // Covers an item and a track that exist but have no record, a record that is no object, an
    // empty GUID, a kind that is not known although its GUID belongs to a real cue list, and a
    // GUID that nothing carries. One message serves for them all.
    const Json reply = apply(R"([{"op": "binding.set", "kind": "cue", "guid": ")" + guidOf(bare) + R"("},
        {"op": "binding.set", "kind": "track", "guid": ")" +
                             guidOf(plain) + R"("},
        {"op": "binding.set", "kind": "timecode", "guid": "{AAAAAAAA-0000-4000-8000-000000000000}"},
        {"op": "binding.set", "kind": "timecode", "guid": ""},
        {"op": "binding.set", "kind": "sequence", "guid": ")" +
                             guidOf(lights) + R"("},
        {"op": "binding.set", "kind": "track", "guid": "{BBBBBBBB-0000-4000-8000-000000000000}"}])");

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(reply["results"][i], failed(i, "binding.set", gone)) << i;
    // The refused operation must leave the odd record exactly as it was and not replace it with an
    // object.
    EXPECT_EQ(
        api.projectExtState(nullptr, legacy::timecodesSection, "{AAAAAAAA-0000-4000-8000-000000000000}"),
        "[1, 2]");
}

TEST_F(ModelOperationsTest, OneUndoTakesBackAModelBatchWithAFailureInside)
{
    // Declared first, so it is registered before the batch makes its undo point and still there
    // when the undo runs.
    const UndoHook hook(sim, api);
    sim::SimTrack* lights = build.cueList();
    build.cue(lights, 1.0, 1.0, "Kept");
    // Taken after the setup, so that the undo has to lead back to the cue list with its cue, not
    // to an empty project.
    const std::string before = testing::projectImage(sim.activeProject());

    // The third operation fails because the first has just taken number 2. Creations stand on both
    // sides of it, and an existing track is renamed at the end, so the undo has to cover new
    // objects and changed ones.
    const Json reply = apply(R"([{"op": "timecode.create", "ref": "tc", "name": "Show", "number": 2},
        {"op": "track.create", "ref": "t", "name": "Front", "timecode": "tc"},
        {"op": "timecode.create", "name": "Show", "number": 2},
        {"op": "cue.create", "track": "t", "name": "Open", "position": 2},
        {"op": "track.edit", "guid": ")" +
                             guidOf(lights) + R"(", "name": "Renamed"}])");
    EXPECT_EQ(reply["results"][2]["ok"], false);
    // The whole batch makes one undo point, despite the failure in the middle. One per operation
    // would leave the user with several steps to take back.
    EXPECT_EQ(testing::undoLabels(sim), std::vector<std::string>{ProjectApply::undoLabel});

    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    // The image has to match completely, so a record left behind by the timecode or the new track
    // would fail the test.
    EXPECT_EQ(testing::projectImage(sim.activeProject()), before);
}
} // namespace
} // namespace tvrn::link
