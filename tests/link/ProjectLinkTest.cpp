/*
 * Checks how project requests are answered for the open tabs of a simulated REAPER: listing,
 * coupling a tab to an editor document, reading its state and taking its snapshot. Most tests send
 * a type and payload through handle and compare the JSON reply, while find and build are also
 * called directly. The fixture keeps the coupled tab in the background, so an answer drawn from
 * the current tab by mistake shows up. Couplings live in each project's extended state, which the
 * tests read back with storedCoupling. The last two tests go through a real AppLink to a fake app,
 * and through a REAPER that lacks some functions.
 */
#include "link/ProjectLink.h"

#include "fakes/FakeTavrinApp.h"
#include "fakes/Reply.h"
#include "link/AppLink.h"
#include "shared/JsonLine.h"
#include "sim/Guids.h"
#include "support/PostedCalls.h"
#include "support/SimFixture.h"
#include "sync/Gma3Snapshot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
using fakes::jsonObject;
using Json = nlohmann::ordered_json;

// What a reply says, as JSON with its keys in order.
Json reply(const juce::var& value)
{
    // The round trip through text gives an ordered_json, whose comparison also depends on key
    // order. Expected objects must therefore list their keys in the order the reply writes them.
    return Json::parse(json::toLine(value));
}

// Two open tabs: a saved show, coupled to an editor document, and an unsaved project, the current one.
class ProjectLinkTest : public testing::SimFixture
{
protected:
    ProjectLinkTest()
    {
        // The path and coupling go to the tab that is still active here, the one first refers to.
        // Only then does the selection move to second, which stays unsaved and uncoupled.
        sim.activeProject().setPath("/shows/Main Show.RPP");
        sim.activeProject().extState().set(couplingSection, couplingKey, "doc-A");
        sim.projects().select(&second);
    }

    Json handle(const std::string& type, const juce::var& payload)
    {
        return reply(projects.handle(type, payload));
    }

    std::string storedCoupling(sim::SimProject& project)
    {
        // The placeholder tells a key that was never stored, or was removed, from one holding an
        // empty string.
        return project.extState().get(couplingSection, couplingKey).value_or("(none)");
    }

    sim::SimProject& first = sim.activeProject();
    sim::SimProject& second = sim.addProject();
    std::vector<std::string> syncSnapshotsOf;
    // Stands in for the sync snapshot: it records the path it was called with and reports whether
    // the tab is current at that moment. Tests can thus see which tab was asked for and whether it
    // had been selected for the call.
    ProjectLink projects{api, [this](ReaProject* project, const std::string& path)
                         {
                             syncSnapshotsOf.push_back(path);
                             std::string current;
                             return jsonObject({{"tabIsCurrent", api.currentProject(current) == project}});
                         }};
};

TEST(ProjectName, IsTheFileNameWithoutFolderAndExtension)
{
    // Only the last extension goes, so Tour.v2.rpp keeps its .v2. A dot in a folder name does not
    // count, and neither does the leading dot of .hidden.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/shows/Main Show.RPP", "Main Show"},
        {"/shows/Tour.v2.rpp", "Tour.v2"},
        {"/shows/NoExtension", "NoExtension"},
        {"/shows.old/Show", "Show"},
        {"Show.RPP", "Show"},
        {"/shows/.hidden", ".hidden"},
        {"", ""},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(projectName(path), name) << path;
}

// An unsaved tab still gets an entry, with an empty name, path and couplingId rather than missing
// keys.
TEST_F(ProjectLinkTest, ListsEveryTabWithItsNamePathCurrentStateAndCoupling)
{
    EXPECT_EQ(handle("project.list", {}), Json::parse(R"({"projects": [
        {"index": 0, "name": "Main Show", "path": "/shows/Main Show.RPP", "current": false, "couplingId": "doc-A"},
        {"index": 1, "name": "", "path": "", "current": true, "couplingId": ""}]})"));
}

TEST_F(ProjectLinkTest, FindsATabByItsCouplingIdElseByItsIndex)
{
    second.extState().set(couplingSection, couplingKey, "doc-B");
    // A non-empty text id decides alone: doc-C with index 0 gives -1 and does not fall back to the
    // index. An empty id or the number 5 is ignored and the index is used. The index must be a
    // number that names an open tab: 1.7 is cut to 1, while the text "1", 2, -1, 1e300 and null
    // find nothing.
    const std::vector<std::pair<const char*, int>> cases{
        {R"({"couplingId": "doc-B"})", 1},
        {R"({"couplingId": "doc-B", "index": 0})", 1},
        {R"({"couplingId": "doc-C", "index": 0})", -1},
        {R"({"couplingId": "", "index": 0})", 0},
        {R"({"couplingId": 5, "index": 0})", 0},
        {R"({"index": 1})", 1},
        {R"({"index": 1.7})", 1},
        {R"({"index": "1"})", -1},
        {R"({"index": 2})", -1},
        {R"({"index": -1})", -1},
        {R"({"index": 1e300})", -1},
        {R"({"index": null})", -1},
        {R"({})", -1},
        {R"([1])", -1},
    };
    std::string path;
    for (const auto& [payload, index] : cases)
    {
        const auto tab = projects.find(juce::JSON::parse(payload));
        EXPECT_EQ(tab.index, index) << payload;
        // Index and project agree: a failed search gives -1 together with a null project.
        EXPECT_EQ(tab.project, index < 0 ? nullptr : api.projectAt(index, path)) << payload;
    }
    // A void payload, as sent when a request carries none, is handled like one without keys.
    EXPECT_EQ(projects.find({}).index, -1);
    EXPECT_EQ(projects.find(juce::JSON::parse(R"({"index": 0})")).path, "/shows/Main Show.RPP");
}

TEST_F(ProjectLinkTest, AProjectFileOpenTwiceIsFoundAtItsFirstTabAndCoupledElsewhereOnBoth)
{
    // Gives both tabs the same id, as happens when one saved project is open twice.
    second.extState().set(couplingSection, couplingKey, "doc-A");

    EXPECT_EQ(projects.find(juce::JSON::parse(R"({"couplingId": "doc-A", "index": 1})")).index, 0);
    // Linking either tab is refused, even though each already stores doc-A, because the other one
    // holds the same id.
    for (const char* payload :
         {R"({"couplingId": "doc-A", "index": 0})", R"({"couplingId": "doc-A", "index": 1})"})
        EXPECT_EQ(handle("project.link", juce::JSON::parse(payload)),
                  Json::parse(R"({"error": "coupled-elsewhere"})"))
            << payload;
}

TEST_F(ProjectLinkTest, LinkingStoresTheCouplingInTheProjectAndAnswersItsSnapshot)
{
    // The reply has the form of a snapshot, so the new id and the tab's index can be read from it
    // directly.
    const Json linked = handle("project.link", jsonObject({{"couplingId", "doc-X"}, {"index", 1}}));

    EXPECT_EQ(linked["couplingId"], "doc-X");
    EXPECT_EQ(linked["index"], 1);
    EXPECT_EQ(storedCoupling(second), "doc-X");
    // The coupling is stored in the project itself, so the project must be marked as changed for
    // it to be saved.
    EXPECT_TRUE(second.isDirty());

    // Again with the same id, then with another: each replaces what was stored.
    EXPECT_EQ(handle("project.link", jsonObject({{"couplingId", "doc-X"}, {"index", 1}}))["couplingId"],
              "doc-X");
    EXPECT_EQ(handle("project.link", jsonObject({{"couplingId", "doc-Y"}, {"index", 1}}))["couplingId"],
              "doc-Y");
    EXPECT_EQ(storedCoupling(second), "doc-Y");
    // Linking a tab to the id it already holds is allowed; only another tab with that id stands in
    // the way.
    EXPECT_EQ(handle("project.link", jsonObject({{"couplingId", "doc-A"}, {"index", 0}}))["couplingId"],
              "doc-A");
}

TEST_F(ProjectLinkTest, LinkingIsRefusedWithoutAnIdAnOpenTabOrWhenAnotherTabHoldsTheId)
{
    struct Case
    {
        juce::var payload;
        const char* error;
    };
    // The first three cases name an open tab, so only the id can be at fault: absent, empty or not
    // text. doc-X without an index is not-open, as no tab is named. In the last case find would go
    // to tab 0 by its id, but linking takes tab 1 from the index and then meets doc-A on tab 0.
    const std::vector<Case> cases{
        {jsonObject({{"index", 1}}), "missing-coupling-id"},
        {jsonObject({{"couplingId", ""}, {"index", 1}}), "missing-coupling-id"},
        {jsonObject({{"couplingId", 7}, {"index", 1}}), "missing-coupling-id"},
        {jsonObject({{"couplingId", "doc-X"}}), "not-open"},
        {jsonObject({{"couplingId", "doc-X"}, {"index", 2}}), "not-open"},
        // The tab is named by its index alone, whatever the id says.
        {jsonObject({{"couplingId", "doc-A"}, {"index", 1}}), "coupled-elsewhere"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(handle("project.link", test.payload), Json({{"error", test.error}}))
            << json::toLine(test.payload);

    // None of the refusals may leave a coupling or a dirty mark on the tab that most of the cases
    // named.
    EXPECT_EQ(storedCoupling(second), "(none)");
    EXPECT_FALSE(second.isDirty());
}

TEST_F(ProjectLinkTest, UnlinkingClearsTheCouplingOfTheTabItFinds)
{
    EXPECT_EQ(handle("project.unlink", jsonObject({{"couplingId", "doc-Z"}})), Json({{"error", "not-open"}}));
    // The coupling written by the fixture does not mark the project dirty, so the mark checked
    // further down comes from unlinking.
    EXPECT_FALSE(first.isDirty());

    // The id wins over the index here, as in find: doc-A sits on tab 0, so that tab is cleared
    // although the payload says 1.
    EXPECT_EQ(handle("project.unlink", jsonObject({{"couplingId", "doc-A"}, {"index", 1}})),
              Json({{"ok", true}}));

    EXPECT_EQ(storedCoupling(first), "(none)");
    EXPECT_TRUE(first.isDirty());
    EXPECT_EQ(handle("project.list", {})["projects"][0]["couplingId"], "");
    // The second tab was never coupled. Unlinking it still answers ok, so the request can be
    // repeated.
    EXPECT_EQ(handle("project.unlink", jsonObject({{"index", 1}})), Json({{"ok", true}}));
}

TEST_F(ProjectLinkTest, StateGivesTheChangeCountAndPlayStateOfTheTabItFinds)
{
    // A play state that differs from the 0 of the current tab shows that the values come from the
    // tab that was found.
    first.settings().playState = 5;
    first.noteStateChange();

    EXPECT_EQ(handle("project.state", jsonObject({{"couplingId", "doc-A"}})),
              Json({{"stateCount", first.changeCount()}, {"playState", 5}}));
    EXPECT_EQ(handle("project.state", jsonObject({{"index", 1}})),
              Json({{"stateCount", second.changeCount()}, {"playState", 0}}));
    EXPECT_EQ(handle("project.state", jsonObject({})), Json({{"error", "not-open"}}));
}

TEST_F(ProjectLinkTest, OtherTypesAreUnknown)
{
    // The type must match in full: project.lists and the bare prefix are refused. The payload
    // names an open tab, so the error can only come from the type.
    for (const char* type : {"project.apply", "project.lists", "project.", "log.fetch"})
        EXPECT_EQ(handle(type, jsonObject({{"index", 0}})), Json({{"error", "unknown-type"}})) << type;
}

TEST_F(ProjectLinkTest, TheSnapshotOfATabThatIsNotCurrent)
{
    first.settings().timeOffset = 3600.5;
    // The added bit 0x1000000 marks the colour as set. Verse is therefore reported as #12abef,
    // while Count-in, whose 0x00FF00 lacks the bit, gets no color key.
    const int tvrnRed = api.nativeColorFromComponents(0x12, 0xAB, 0xEF) | 0x1000000;
    // Added out of order on purpose of the check below: by position Count-in (2.0) becomes index
    // 0, Intro (4.0) index 1 and Verse (12.25) index 2.
    first.markers().add(false, 12.25, 0.0, "Verse", 3, tvrnRed);
    first.markers().add(true, 4.0, 8.5, "Intro", 1, 0);
    first.markers().add(false, 2.0, 0.0, "Count-in", 1, 0x00FF00);
    first.tempo().set(-1, sim::TempoPoint{0.0, 120.0, 4, 4, false, 0});
    // With 0 for both parts of the time signature this point sets none, and its entry below has no
    // numerator or denominator.
    first.tempo().set(-1, sim::TempoPoint{30.0, 96.5, 0, 0, true, 0});

    const Json snapshot = reply(projects.handle("project.snapshot", jsonObject({{"couplingId", "doc-A"}})));

    // Markers and regions share one index, which is why the region Intro is at 1 between the two
    // markers.
    const auto markerGuid = [&](int index) { return first.markers().at(index)->guid; };
    Json expected = Json::parse(R"({"index": 0, "name": "Main Show", "path": "/shows/Main Show.RPP",
        "current": false, "couplingId": "doc-A"})");
    // New keys are appended to an ordered_json, so these assignments must follow the order in
    // which the snapshot writes its keys.
    expected["stateCount"] = first.changeCount();
    expected["projectTimeOffset"] = 3600.5;
    // False shows that the tab was not made current for the sync snapshot to be built.
    expected["tvrn"] = Json({{"tabIsCurrent", false}});
    expected["markers"] =
        Json::array({Json({{"guid", markerGuid(0)}, {"name", "Count-in"}, {"number", 1}, {"position", 2.0}}),
                     Json({{"guid", markerGuid(2)},
                           {"name", "Verse"},
                           {"number", 3},
                           {"color", "#12abef"},
                           {"position", 12.25}})});
    expected["regions"] = Json::array(
        {Json({{"guid", markerGuid(1)}, {"name", "Intro"}, {"number", 1}, {"start", 4.0}, {"end", 8.5}})});
    expected["tempo"] =
        Json::parse(R"([{"position": 0, "bpm": 120, "numerator": 4, "denominator": 4, "linear": false},
        {"position": 30, "bpm": 96.5, "linear": true}])");
    expected["mediaTracks"] = Json::array();
    EXPECT_EQ(snapshot, expected);
    // One snapshot request asks for the sync snapshot once, with the path of the tab found.
    EXPECT_EQ(syncSnapshotsOf, std::vector<std::string>{"/shows/Main Show.RPP"});
}

TEST_F(ProjectLinkTest, OutsideTestsTheSnapshotEmbedsTheSyncSnapshotOfThatTab)
{
    sim::SimTrack* lights = build.cueList(TrackType::CueList, "Lights");
    build.cue(lights, 1.0, 1.0, "Go");
    const ProjectLink production(api, gma3SyncSnapshot(api));

    for (sim::SimProject* tab : {&first, &second})
    {
        const Json embedded = reply(production.build(tab->handle(), tab->path(), 0))["tvrn"];
        // The embedded part must equal what Gma3Snapshot builds on its own for the same tab, for
        // the current tab and the background one alike.
        EXPECT_EQ(embedded, reply(sync::Gma3Snapshot(api).build(tab->handle(), tab->path()))) << tab->path();
    }
    // The cue list is in the first tab, not the current one.
    EXPECT_EQ(reply(production.build(first.handle(), first.path(), 0))["tvrn"]["tracks"].size(), 1U);
    EXPECT_EQ(reply(production.build(second.handle(), "", 1))["tvrn"]["tracks"].size(), 0U);
}

TEST_F(ProjectLinkTest, MediaTracksHoldTheClipsOfItemsWithAFileAndNothingElse)
{
    sim.projects().select(&first);
    sim::SimTrack* lights = build.cueList(TrackType::CueList, "Lights");
    build.cue(lights, 1.0, 1.0, "Go");
    sim::SimTrack* music = build.plainTrack("Music");
    // The track, take and item volumes are all set through D_VOL. Their different values, 0.5, 0.8
    // and 0.9, show whether each lands under its own key.
    music->setValue("D_VOL", 0.5);
    music->setValue("D_PAN", -0.25);
    // Any solo mode but 0 should read as solo: the 2 comes out as true.
    music->setValue("I_SOLO", 2);
    sim::SimItem* song = music->addItem(10.0, 180.0);
    sim::SimTake* take = song->addTake();
    take->setString("P_NAME", "Song");
    take->setSource(sim.addFileSource("/audio/song.wav"));
    take->setValue("D_STARTOFFS", 1.5);
    take->setValue("D_VOL", 0.8);
    take->setValue("D_PLAYRATE", 1.25);
    song->setValue("D_VOL", 0.9);
    song->setValue("B_MUTE", 1);
    song->setValue("D_FADEINLEN", 0.1);
    song->setValue("D_FADEOUTLEN", 2.0);
    // Two takes, the active one a section of a file.
    sim::SimItem* comped = music->addItem(200.0, 10.0);
    sim::SimTake* plain = comped->addTake();
    plain->setString("P_NAME", "Take 1");
    plain->setSource(sim.addFileSource("/audio/take1.aif"));
    sim::SimTake* section = comped->addTake();
    section->setString("P_NAME", "Take 2");
    section->setValue("D_STARTOFFS", 4.0);
    // A section wraps another source and has no file of its own to show; the clip must report the
    // file and type of the source beneath it, take2.wav and WAVE.
    section->setSource(sim.addSectionSource(sim.addFileSource("/audio/take2.wav")));
    comped->setActiveTake(section);
    // An active take without a file is no clip, even when another take has one.
    sim::SimItem* empty = music->addItem(300.0, 1.0);
    empty->addTake()->setSource(sim.addFileSource("/audio/other.wav"));
    // Adds a second take with no source and makes it active, so the file on the first take no
    // longer counts.
    empty->setActiveTake(empty->addTake());
    // Tracks with nothing, or only items without takes, are left out.
    build.plainTrack("Empty");
    build.item(build.plainTrack("Take-less"), 1.0, 1.0);

    const Json tracks = reply(projects.build(first.handle(), first.path(), 0))["mediaTracks"];

    // Only Music remains. Its index is 1, not 0, because it counts the project's tracks, including
    // the cue list ahead of it that is left out.
    Json expected = Json::array({Json({{"guid", music->guid()},
                                       {"name", "Music"},
                                       {"index", 1},
                                       {"volume", 0.5},
                                       {"pan", -0.25},
                                       {"muted", false},
                                       {"solo", true}})});
    // A clip carries the guid of its item but the name, file and offset of the active take. Song
    // has one take and so no takes key; the item with two takes lists both, marks the active one
    // and repeats its file and offset. Values that were never set come out as 1.0 for volumes and
    // play rate and 0.0 for fades.
    expected[0]["clips"] = Json::array({Json({{"guid", song->guid()},
                                              {"name", "Song"},
                                              {"file", "/audio/song.wav"},
                                              {"sourceType", "WAVE"},
                                              {"position", 10.0},
                                              {"length", 180.0},
                                              {"offset", 1.5},
                                              {"takeVolume", 0.8},
                                              {"itemVolume", 0.9},
                                              {"playRate", 1.25},
                                              {"muted", true},
                                              {"fadeIn", 0.1},
                                              {"fadeOut", 2.0}}),
                                        Json({{"guid", comped->guid()},
                                              {"name", "Take 2"},
                                              {"file", "/audio/take2.wav"},
                                              {"sourceType", "WAVE"},
                                              {"position", 200.0},
                                              {"length", 10.0},
                                              {"offset", 4.0},
                                              {"takeVolume", 1.0},
                                              {"itemVolume", 1.0},
                                              {"playRate", 1.0},
                                              {"muted", false},
                                              {"fadeIn", 0.0},
                                              {"fadeOut", 0.0},
                                              {"takes", Json::array({Json({{"guid", *plain->string("GUID")},
                                                                           {"name", "Take 1"},
                                                                           {"file", "/audio/take1.aif"},
                                                                           {"offset", 0.0},
                                                                           {"active", false}}),
                                                                     Json({{"guid", *section->string("GUID")},
                                                                           {"name", "Take 2"},
                                                                           {"file", "/audio/take2.wav"},
                                                                           {"offset", 4.0},
                                                                           {"active", true}})})}})});
    EXPECT_EQ(tracks, expected);
}

TEST_F(ProjectLinkTest, TheAppCouplesATabOverTheLinkAndReadsTheListBack)
{
    fakes::FakeTavrinApp app;
    testing::PostedCalls posted;
    AppLink::Options options;
    // The fake app must exist first, since the link needs its port before it starts.
    options.port = app.port();
    options.post = posted.poster();
    AppLink link(options);
    int answered = 0;
    link.start(
        [&](const std::string& type, const juce::var& payload, int id)
        {
            // Answers with the id of the request, which is how the app matches a reply to what it
            // asked.
            link.reply(id, projects.handle(type, payload));
            ++answered;
        },
        {});
    ASSERT_TRUE(app.link().waitForSessions(1));

    // Both requests go out in one send. The coupling comes first, so the list that follows must
    // already show doc-B.
    ASSERT_TRUE(app.link().send(
        fakes::FakeAppLink::line("project.link", jsonObject({{"couplingId", "doc-B"}, {"index", 1}}), 4) +
        fakes::FakeAppLink::line("project.list", {}, 5)));
    ASSERT_TRUE(posted.runUntil([&] { return answered == 2; }));
    // Three lines are awaited for two requests: the replies are read at 1 and 2, after one line
    // that the link sends before them.
    ASSERT_TRUE(app.link().waitForReceived(3));

    const auto lines = app.link().received();
    const Json linked = Json::parse(lines[1]);
    EXPECT_EQ(linked["type"], "ack");
    EXPECT_EQ(linked["id"], 4);
    EXPECT_EQ(linked["payload"]["couplingId"], "doc-B");
    EXPECT_EQ(Json::parse(lines[2])["payload"]["projects"][1]["couplingId"], "doc-B");
    EXPECT_EQ(storedCoupling(second), "doc-B");
}

// Each withheld function may cost only the part that depends on it; the rest of the snapshot must
// still be there.
TEST(ProjectLinkSnapshot, IsStillBuiltWhenReaperLacksItsOptionalFunctions)
{
    sim::SimReaper older;
    for (const char* name : {"GetSetProjectInfo_String", "CountTempoTimeSigMarkers", "GetTempoTimeSigMarker",
                             "GetActiveTake", "GetMediaItemTake_Source"})
        older.withhold(name);
    ReaperApi olderApi(older.pluginInfo());
    // The project is given a marker, a tempo point and an item with a file, so an empty list below
    // means the data could not be read, not that there was none.
    older.activeProject().markers().add(false, 1.0, 0.0, "M", 1, 0);
    older.activeProject().tempo().set(-1, sim::TempoPoint{0.0, 100.0, 0, 0, false, 0});
    sim::SimItem* item = older.addItem(older.addTrack(older.activeProject(), "Audio"), 0.0, 1.0);
    item->addTake()->setSource(older.addFileSource("/audio/a.wav"));

    const Json snapshot = reply(ProjectLink(olderApi, {}).build(older.activeProject().handle(), "", 0));

    // The marker is still listed, but with an empty guid. Tempo and media tracks become empty
    // arrays rather than missing keys.
    EXPECT_EQ(snapshot["markers"], Json::parse(R"([{"guid": "", "name": "M", "number": 1, "position": 1}])"));
    EXPECT_EQ(snapshot["tempo"], Json::array());
    EXPECT_EQ(snapshot["mediaTracks"], Json::array());
    // No sync snapshot function was passed in, so the key holds null.
    EXPECT_EQ(snapshot["tvrn"], nullptr);
}
} // namespace
} // namespace tvrn::link
