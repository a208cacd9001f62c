/*
 * Tests remote control from the app's side of the connection: JSON lines go in through a fake app,
 * and the replies, the recorded REAPER calls and the simulated project's state are checked
 * afterwards. The link hands its work over as posted calls, so nothing the app sends takes effect
 * until the test thread runs them. The fixture's exchange and tick do that and close with a
 * request whose answer marks the end, which is how a test can also prove that nothing was sent.
 * Subscriptions are followed by calling the timer callback by hand, so the tests count ticks and
 * not milliseconds. Most checks compare whole messages, including the order of their keys.
 */
#include "link/RemoteControl.h"

#include "fakes/FakeTavrinApp.h"
#include "host/JsonLog.h"
#include "link/MediaOperations.h"
#include "link/ProjectApply.h"
#include "link/RemoteCommands.h"
#include "support/PostedCalls.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
using fakes::FakeAppLink;
using Json = nlohmann::ordered_json;

// Id of the closing request in exchangeAfter. A test must not use it for a request of its own, or
// the wait would end at that answer; the ids used below stay between 1 and 8.
constexpr int markerId = 999;

// A line the app sends; payload as JSON text, none when empty; no id when negative.
std::string line(const std::string& type, const std::string& payload = {}, int id = -1)
{
    // juce::JSON::parse gives a void var for malformed text, so a typo in a payload is not
    // reported here: the line goes out as if it had no payload. An id of 0 is sent as an id.
    return FakeAppLink::line(type, payload.empty() ? juce::var() : juce::JSON::parse(payload),
                             id < 0 ? juce::var() : juce::var(id));
}

// Json is the ordered kind, whose equality also compares the order of keys. Protocol, version,
// type and payload must therefore be written here in the order in which the extension sends them.
Json envelope(const std::string& type, const Json& payload)
{
    return Json({{"protocol", "tvrn-reaper"}, {"version", 1}, {"type", type}, {"payload", payload}});
}

// The id stands between type and payload, and the comparison depends on that place too.
Json ack(int id, const Json& payload)
{
    return Json(
        {{"protocol", "tvrn-reaper"}, {"version", 1}, {"type", "ack"}, {"id", id}, {"payload", payload}});
}

// Carries no id, even when the failing command was sent with one; FailingCommandsSayWhy sends
// transport.rewind with id 4 and expects this form.
Json error(const std::string& command, const std::string& message)
{
    return envelope("reaper.error", Json({{"command", command}, {"message", message}}));
}

// The fake app on a free port, greeting on every connection; the link reconnects after 20 ms, and the
// test thread runs what it posts as the message thread would.
class RemoteControlTest : public testing::UndoHookFixture
{
protected:
    // The link sends a line of its own after connecting. Waiting for it here keeps it out of the
    // results of exchange, which counts from the number of lines received so far. A failed ASSERT
    // in SetUp keeps the test body from running.
    void SetUp() override
    {
        UndoHookFixture::SetUp();
        control.start();
        ASSERT_TRUE(app.link().waitForSessions(1));
        ASSERT_TRUE(app.link().waitForReceived(1));
    }

    // Runs while the member control is being initialised, so it may use only members declared
    // before control.
    AppLink::Options linkOptions()
    {
        AppLink::Options options;
        options.port = app.port();
        options.reconnectDelayMs = 20;
        options.post = posted.poster();
        return options;
    }

    // Sends the lines, then a request whose answer shows that everything before it was handled; gives
    // back what the extension sent meanwhile, without that answer.
    std::vector<Json> exchange(const std::vector<std::string>& lines)
    {
        // The count is read before anything is sent, so even a reply that arrives at once falls
        // into the result.
        return exchangeAfter(app.link().received().size(), lines);
    }
    // The vector is spelled out because a bare {one} would select this same overload again and
    // recurse without end.
    std::vector<Json> exchange(const std::string& one) { return exchange(std::vector<std::string>{one}); }

    // As exchange, counting from the line the extension had sent at before.
    std::vector<Json> exchangeAfter(std::size_t before, const std::vector<std::string>& lines)
    {
        // EXPECT and not ASSERT throughout this method: the ASSERT macros return without a value
        // and so don't compile in a function that returns one.
        for (const auto& each : lines)
            EXPECT_TRUE(app.link().send(each));
        EXPECT_TRUE(app.link().send(line("project.marker", {}, markerId)));
        // The answer is written while a posted call runs, and reaches the app a little later.
        std::vector<Json> sent;
        // Turns a lost answer into a failed test instead of an endless loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            // Runs the handlers on this thread. Without it the requests would stay queued and the
            // answer could never come, so it has to be repeated in each round.
            posted.runPending();
            const auto received = app.link().received();
            // The result is rebuilt from the line at before in each round, so no line is counted
            // twice.
            sent.clear();
            for (std::size_t i = before; i < received.size(); ++i)
                sent.push_back(Json::parse(received[i]));
            // Lines without an id, such as reaper.error or reaper.playState, read as -1 and never
            // match. The answer has to be the last line, which relies on requests being answered
            // in the order they were sent.
            if (!sent.empty() && sent.back().value("id", -1) == markerId)
                break;
            // Waits briefly for one more line, then goes round again, since a call posted in the
            // meantime may be what produces it.
            app.link().waitForReceived(received.size() + 1, 5);
        }
        EXPECT_TRUE(!sent.empty() && sent.back().value("id", -1) == markerId)
            << "no answer to the last request";
        // Takes the closing answer off. The check is for the case where nothing arrived, as
        // pop_back on an empty vector is undefined.
        if (!sent.empty())
            sent.pop_back();
        return sent;
    }

    // What the ticks sent.
    std::vector<Json> tick(int count = 1)
    {
        // Taken before the callbacks run, because what they send may reach the app before
        // exchangeAfter starts to look.
        const std::size_t before = app.link().received().size();
        for (int i = 0; i < count; ++i)
            control.timerCallback();
        return exchangeAfter(before, {});
    }

    // The calls recorded since the last clear, written out with their arguments, for example
    // "CSurf_ScrubAmt(-2)".
    std::vector<std::string> callsTo(const char* name) { return sim.calls().texts(name); }

    // The order of these three matters: control is built from the app's port and the poster of
    // posted, and members are destroyed in reverse, so control goes before the two it uses.
    fakes::FakeTavrinApp app;
    testing::PostedCalls posted;
    RemoteControl control{api, linkOptions(), gma3SyncSnapshot(api)};
};

// Two opposite rules about the id: a project or log request is worthless without one and isn't
// carried out, while a transport or track command runs either way and stays silent on success,
// even with an id.
TEST_F(RemoteControlTest, RequestsWithoutAnIdAreDroppedAndCommandsGetNoReply)
{
    build.plainTrack("Audio");
    const auto sent =
        exchange({line("project.list"), line("log.fetch"),
                  line("project.apply", R"({"index": 0, "ops": [{"op": "marker.create"}]})"),
                  line("transport.play", {}, 5), line("track.toggleMute", R"({"track": 1})", 6)});

    EXPECT_TRUE(sent.empty());
    // The batch without an id was not merely left unanswered: its marker was never made.
    EXPECT_EQ(sim.activeProject().markers().count(), 0);
    EXPECT_EQ(sim.activeProject().settings().playState, 1);
    EXPECT_EQ(sim.activeProject().track(0)->value("B_MUTE"), 1.0);
}

TEST_F(RemoteControlTest, ProjectRequestsAreAnsweredWithTheirId)
{
    sim.activeProject().setPath("/shows/Tour.RPP");
    // One tab is open, so index 3 names none. Failures of project requests come inside the ack
    // with the request's id, not as a reaper.error as for commands.
    const auto sent = exchange({line("project.list", {}, 1), line("project.state", R"({"index": 3})", 2),
                                line("project.rename", "{}", 3)});

    EXPECT_EQ(sent, (std::vector<Json>{ack(1, Json::parse(R"({"projects": [{"index": 0, "name": "Tour",
                                           "path": "/shows/Tour.RPP", "current": true, "couplingId": ""}]})")),
                                       ack(2, Json({{"error", "not-open"}})),
                                       ack(3, Json({{"error", "unknown-type"}}))}));
}

TEST_F(RemoteControlTest, ABatchFromTheAppRunsOnItsTabAndIsAnsweredWithTheSnapshotAfterIt)
{
    sim::SimProject& show = sim.activeProject();
    // The batch below names this coupling id together with index 1, which is the other tab. The id
    // must win over the index, and the snapshot's index 0 proves that it did.
    ASSERT_TRUE(api.setProjectExtState(show.handle(), couplingSection, couplingKey, "doc-7"));
    sim::SimProject& other = sim.addProject("/shows/Other.RPP");
    // Puts a different tab in front, so the batch has to reach a project that is not the current
    // one.
    sim.projects().select(&other);
    // Taken after the coupling id is stored, so the id belongs to the state that the undo must
    // bring back.
    const std::string before = testing::projectImage(show);

    // Later operations name earlier ones by ref: the track uses "tc", the cue uses "t1", the
    // binding uses all three. The third operation names a cue that doesn't exist and fails on
    // purpose, to show that the ones after it still run.
    const auto sent = exchange(line("project.apply", R"({"couplingId": "doc-7", "index": 1, "ops": [
        {"op": "timecode.create", "ref": "tc", "name": "Show", "number": 3, "fps": 30},
        {"op": "track.create", "ref": "t1", "name": "Lights", "number": 12, "timecode": "tc"},
        {"op": "cue.edit", "track": "t1", "guid": "no-such-cue", "name": "Lost"},
        {"op": "cue.create", "ref": "c1", "track": "t1", "name": "Intro", "number": 1, "position": 2.5},
        {"op": "binding.set", "kind": "cue", "guid": "c1", "gma3Sync": {"track": "t1", "timecode": "tc"}}]})",
                                    4));

    ASSERT_EQ(sent.size(), 1u);
    const Json& reply = sent[0]["payload"];
    EXPECT_EQ(sent[0]["id"], 4);
    ASSERT_EQ(reply["results"].size(), 5u);
    // The op is taken from the reply itself, so what this fixes for the four successes is the
    // index, the ok flag and the order of the keys.
    for (const int i : {0, 1, 3, 4})
        EXPECT_EQ(reply["results"][i], Json({{"index", i}, {"op", reply["results"][i]["op"]}, {"ok", true}}));
    EXPECT_EQ(reply["results"][2]["ok"], false);
    EXPECT_FALSE(reply["results"][2]["message"].get<std::string>().empty());

    // The chain: the cue on the new track, the track in the new timecode, the binding naming both.
    std::map<std::string, std::string> created;
    // Maps each ref of the batch to the GUID the object got in REAPER. Only the three creating
    // operations leave an entry; the failed edit and the binding add none.
    for (const auto& entry : reply["created"])
        created[entry["editor"]] = entry["reaper"];
    ASSERT_EQ(created.size(), 3u);
    const Json& tvrn = reply["snapshot"]["tvrn"];
    EXPECT_EQ(reply["snapshot"]["index"], 0);
    EXPECT_EQ(reply["snapshot"]["couplingId"], "doc-7");
    // The snapshot must be taken after the operations ran, or the new cue's GUID could not be in
    // it.
    EXPECT_NE(tvrn.dump().find(created["c1"]), std::string::npos);
    MediaItem* cue = findProjectItem(api, show.handle(), created["c1"]);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(api.trackGuid(api.itemTrack(cue)), created["t1"]);
    // The stored record has to hold real GUIDs. Refs such as "t1" mean nothing once the batch is
    // over, so they must be resolved before the binding is written.
    const Json record = Json::parse(api.projectExtState(show.handle(), "ZOLV_Tavrin_Cues", created["c1"]));
    EXPECT_EQ(record["gma3Sync"], Json({{"track", created["t1"]}, {"timecode", created["tc"]}}));
    const Json track = Json::parse(api.projectExtState(show.handle(), "ZOLV_Tavrin_Tracks", created["t1"]));
    // Searches the whole text of the record, so the test doesn't depend on which field holds the
    // timecode's GUID.
    EXPECT_EQ(track.dump().find(created["tc"]) != std::string::npos, true);

    // The former tab is shown again, and one undo there takes the whole batch back.
    EXPECT_EQ(&sim.activeProject(), &other);
    // The batch must have left exactly one undo state on the tab it changed. Undoing it has to
    // restore the complete image, extension data included, not just the visible track and cue.
    sim.projects().select(&show);
    ASSERT_EQ(sim.undo().history(show).states().size(), 1u);
    EXPECT_EQ(sim.undo().history(show).states()[0]->label, ProjectApply::undoLabel);
    ASSERT_TRUE(sim.undo().undo(show));
    EXPECT_EQ(testing::projectImage(show), before);
}

// The first batch has an id that no tab carries, the second has neither id nor index. The second
// must not fall back to the current project, or a batch could change a tab nobody named.
TEST_F(RemoteControlTest, ABatchNamingNoOpenProjectIsAnsweredNotOpen)
{
    const auto sent = exchange({line("project.apply", R"({"couplingId": "gone", "ops": []})", 1),
                                line("project.apply", R"({"ops": []})", 2)});

    EXPECT_EQ(sent, (std::vector<Json>{ack(1, Json({{"error", "not-open"}})),
                                       ack(2, Json({{"error", "not-open"}}))}));
    EXPECT_TRUE(testing::undoLabels(sim).empty());
}

TEST_F(RemoteControlTest, LogFetchAnswersWhoItIsAndTheNewestLog)
{
    // Only supplies a unique path; the log directory is set to it for this test.
    const juce::TemporaryFile folder;
    host::setJsonLogDirectory(folder.getFile().getFullPathName().toStdString());
    host::appendJsonLog("info", "Test", "for the app", "");
    const auto sent = exchange(line("log.fetch", R"({"maxBytes": 4096})", 8));
    // Read with the limit the request used, 4096. The comparison with the reply's log holds only
    // while nothing else is logged between the answer and this read.
    const std::string log = host::recentJsonLog(4096);
    // The log directory is shared by the whole process. It is put back, and the folder deleted,
    // before the first ASSERT, because a failing ASSERT leaves the test at once and would skip the
    // cleanup.
    host::setJsonLogDirectory("");
    folder.getFile().deleteRecursively();

    ASSERT_EQ(sent.size(), 1u);
    const Json& reply = sent[0]["payload"];
    std::vector<std::string> keys;
    for (const auto& [key, value] : reply.items())
        keys.push_back(key);
    // The order of the reply's keys is checked as well as their presence.
    EXPECT_EQ(keys, (std::vector<std::string>{"peer", "product", "version", "build", "now", "log"}));
    EXPECT_EQ(reply["peer"], "reaper");
    EXPECT_EQ(reply["product"], "Tavrin Reaper Extension");
    // Written out as text, so a change of version or build has to be made here too.
    EXPECT_EQ(reply["version"], "2.0.0 beta");
    EXPECT_EQ(reply["build"], "1");
    // The clock moves on between the reply and this call, so only the length of the timestamp can
    // be compared.
    EXPECT_EQ(reply["now"].get<std::string>().size(), host::isoTimestampNow().size());
    EXPECT_NE(log.find("for the app"), std::string::npos);
    EXPECT_EQ(reply["log"], log);
}

// A missing limit, a text or a null payload gives the default of 2 MiB (2097152). Numbers lose
// their fraction and are held between 1024 and 8388608: 1025.9 gives 1025, 10 gives 1024 and
// 8388609 gives 8388608. A limit of -5 also gives 1024, so the sign has to be dealt with before
// the value becomes unsigned.
TEST_F(RemoteControlTest, LogFetchKeepsItsLimitWithinOneKibibyteAndEightMebibytes)
{
    const std::vector<std::pair<const char*, std::size_t>> cases{{"{}", 2097152},
                                                                 {R"({"maxBytes": "4096"})", 2097152},
                                                                 {R"({"maxBytes": 10})", 1024},
                                                                 {R"({"maxBytes": 1024})", 1024},
                                                                 {R"({"maxBytes": 1025.9})", 1025},
                                                                 {R"({"maxBytes": 8388608})", 8388608},
                                                                 {R"({"maxBytes": 8388609})", 8388608},
                                                                 {R"({"maxBytes": 100000000})", 8388608},
                                                                 {R"({"maxBytes": -5})", 1024},
                                                                 {"null", 2097152}};
    for (const auto& [payload, limit] : cases)
        EXPECT_EQ(logFetchLimit(juce::JSON::parse(payload)), limit) << payload;
}

TEST_F(RemoteControlTest, TransportCommandsPressREAPERsButtons)
{
    struct Case
    {
        int stateBefore;
        const char* type;
        const char* button;
    };
    // REAPER's play state is a set of bits: 1 playing, 2 paused, 4 recording. Toggle presses pause
    // only when the state is exactly 1. While recording (5 = 4 + 1) the playing bit is set as
    // well, yet play is pressed, so testing that bit alone would change the result.
    const std::vector<Case> cases{
        {0, "transport.play", "OnPlayButton"},   {1, "transport.pause", "OnPauseButton"},
        {1, "transport.stop", "OnStopButton"},   {1, "transport.toggle", "OnPauseButton"},
        {0, "transport.toggle", "OnPlayButton"}, {2, "transport.toggle", "OnPlayButton"},
        {5, "transport.toggle", "OnPlayButton"}, {6, "transport.toggle", "OnPlayButton"}};
    for (const auto& c : cases)
    {
        sim.activeProject().settings().playState = c.stateBefore;
        // The presses of the former case would otherwise be counted again.
        sim.calls().clear();
        EXPECT_TRUE(exchange(line(c.type)).empty());
        EXPECT_EQ(callsTo(c.button).size(), 1u) << c.type << " from " << c.stateBefore;
    }
}

TEST_F(RemoteControlTest, PositionRateScrubAndMasterVolumeTakeTheirFieldsOrDefaults)
{
    auto& settings = sim.activeProject().settings();
    exchange({line("transport.setPosition", R"({"position": 12.5})"),
              line("transport.setPlayRate", R"({"rate": 0.5})"), line("transport.scrub", R"({"amount": -2})"),
              line("transport.setMasterVolume", R"({"volume": 0.25})")});
    EXPECT_EQ(settings.editCursor, 12.5);
    EXPECT_EQ(settings.playRate, 0.5);
    EXPECT_EQ(callsTo("CSurf_ScrubAmt"), std::vector<std::string>{"CSurf_ScrubAmt(-2)"});
    EXPECT_EQ(sim.activeProject().master().value("D_VOL"), 0.25);

    // The first scrub is still on record and would show up next to the default one.
    sim.calls().clear();
    // Values of the wrong type count as missing: the text "12" is not read as a number and gives
    // 0, and a null volume gives 1. The defaults are really written, since position, rate and
    // volume had all been moved away from them above.
    exchange({line("transport.setPosition", R"({"position": "12"})"), line("transport.setPlayRate", "{}"),
              line("transport.scrub"), line("transport.setMasterVolume", R"({"volume": null})")});
    EXPECT_EQ(settings.editCursor, 0.0);
    EXPECT_EQ(settings.playRate, 1.0);
    EXPECT_EQ(callsTo("CSurf_ScrubAmt"), std::vector<std::string>{"CSurf_ScrubAmt(0)"});
    EXPECT_EQ(sim.activeProject().master().value("D_VOL"), 1.0);
}

TEST_F(RemoteControlTest, NavigationRunsREAPERsCommandsOnTheCurrentProject)
{
    const std::vector<std::pair<const char*, int>> commands{
        {"marker.next", 40173}, {"marker.previous", 40172}, {"item.start", 41173},
        {"item.first", 40318},  {"item.next", 40417},       {"item.previous", 40416},
        {"item.end", 40319},    {"track.up", 40286},        {"track.down", 40285}};
    // Each type must lead to exactly one REAPER command; the size is asserted first because run[0]
    // is read next.
    for (const auto& [type, command] : commands)
    {
        sim.calls().clear();
        EXPECT_TRUE(exchange(line(type)).empty()) << type;
        const auto run = sim.calls().to("Main_OnCommandEx");
        ASSERT_EQ(run.size(), 1u) << type;
        EXPECT_EQ(run[0].args.at(0), std::to_string(command)) << type;
    }

    // The index of a jump is the marker's own number, not its place in the list: 7.9 is cut to 7
    // and finds "Eight" at 8.0, though there are only two markers. Marker and region numbers are
    // separate, so number 2 leads to 4.0 or to 10.0 depending on the command.
    build.marker(4.0, "Four", 2);
    build.marker(8.0, "Eight", 7);
    build.region(10.0, 12.0, "Verse", 2);
    exchange(line("marker.jump", R"({"index": 7.9})"));
    EXPECT_EQ(sim.activeProject().settings().editCursor, 8.0);
    exchange(line("region.jump", R"({"index": 2})"));
    EXPECT_EQ(sim.activeProject().settings().editCursor, 10.0);
    exchange(line("marker.jump", R"({"index": 2})"));
    EXPECT_EQ(sim.activeProject().settings().editCursor, 4.0);
}

TEST_F(RemoteControlTest, MarkerAddPutsANamedMarkerAtTheCursorInItsOwnUndoStep)
{
    // All five markers land at 3.0, so the checks below rely on markers at one position keeping
    // the order in which they were added.
    sim.activeProject().settings().editCursor = 3.0;
    exchange({line("marker.add", R"({"name": "Drop", "color": {"r": 255, "g": 16, "b": 1.9}})"),
              line("marker.add", R"({"name": "Plain"})"), line("marker.add", R"({"color": "#ff0000"})"),
              line("marker.add", R"({"name": "List", "color": [255, 0, 0]})"),
              line("marker.add", R"({"name": "Out", "color": {"r": 300, "g": -5, "b": 256}})")});

    const auto& markers = sim.activeProject().markers();
    ASSERT_EQ(markers.count(), 5);
    EXPECT_EQ(markers.at(0)->name, "Drop");
    EXPECT_EQ(markers.at(0)->position, 3.0);
    EXPECT_FALSE(markers.at(0)->isRegion);
    // 0x1000000 is the flag by which REAPER tells a custom colour from the default one, which is
    // stored as 0. The blue of 1.9 is cut to 1.
    EXPECT_EQ(markers.at(0)->color, api.nativeColorFromComponents(255, 16, 1) | 0x1000000);
    EXPECT_EQ(markers.at(1)->name, "Plain");
    EXPECT_EQ(markers.at(1)->color, 0);
    EXPECT_EQ(markers.at(2)->name, "");
    EXPECT_EQ(markers.at(2)->color, 0);
    // A list is no colour object; components out of range are held at its ends, so none runs into the
    // next one.
    EXPECT_EQ(markers.at(3)->color, 0);
    // 300 becomes 255, -5 becomes 0 and 256 becomes 255.
    EXPECT_EQ(markers.at(4)->color, api.nativeColorFromComponents(255, 0, 255) | 0x1000000);
    EXPECT_EQ(testing::undoLabels(sim), std::vector<std::string>(5, RemoteCommands::addMarkerLabel));
    EXPECT_EQ(testing::lastUndoState(sim), std::string(RemoteCommands::addMarkerLabel) + " 8");
}

TEST_F(RemoteControlTest, ToggleMuteAndActionRunActOnWhatTheyName)
{
    build.plainTrack("One");
    build.plainTrack("Two");
    // Tracks are counted from 1 in the message and from 0 in the simulation: 2.7 is cut to 2,
    // which is track(1) here.
    exchange({line("track.toggleMute", R"({"track": 2.7})"), line("action.run", R"({"command": "40044"})")});
    EXPECT_EQ(sim.activeProject().track(1)->value("B_MUTE"), 1.0);
    // The mute value may never have been set on the untouched track; value_or treats that as not
    // muted.
    EXPECT_EQ(sim.activeProject().track(0)->value("B_MUTE").value_or(0.0), 0.0);
    const auto run = sim.calls().to("Main_OnCommandEx");
    ASSERT_EQ(run.size(), 1u);
    EXPECT_EQ(run[0].args.at(0), "40044");

    exchange(line("track.toggleMute", R"({"track": 2})"));
    EXPECT_EQ(sim.activeProject().track(1)->value("B_MUTE"), 0.0);
}

TEST_F(RemoteControlTest, FailingCommandsSayWhy)
{
    build.plainTrack("One");
    build.plainTrack("Two");
    const auto sent =
        exchange({line("track.toggleMute", R"({"track": 0})"), line("track.toggleMute", R"({"track": -1.5})"),
                  line("track.toggleMute", R"({"track": 3})"), line("track.toggleMute"),
                  line("action.run", R"({"command": "0"})"), line("action.run", R"({"command": ""})"),
                  line("action.run", R"({"command": "1234567890"})"),
                  line("action.run", R"({"command": "_NO_SUCH_ACTION"})"), line("action.run"),
                  line("transport.rewind", {}, 4), line("app.whatever")});

    EXPECT_EQ(
        sent,
        (std::vector<Json>{
            error("track.toggleMute", "no track 0 in this project"),
            error("track.toggleMute", "no track -1 in this project"),
            error("track.toggleMute", "no track 3 in this project"),
            error("track.toggleMute", "no track 0 in this project"), error("action.run", "unknown action 0"),
            error("action.run", "unknown action "), error("action.run", "unknown action 1234567890"),
            error("action.run", "unknown action _NO_SUCH_ACTION"), error("action.run", "unknown action "),
            error("transport.rewind", "unknown command"), error("app.whatever", "unknown command")}));
    // An unknown action has to be caught before REAPER is called, not afterwards.
    EXPECT_TRUE(sim.calls().to("Main_OnCommandEx").empty());
}

TEST_F(RemoteControlTest, REAPERsRefusalsAreReported)
{
    // The simulated function now fails, and the failure must reach the app instead of passing for
    // the silence that means success.
    sim.refuse("AddProjectMarker2");
    EXPECT_EQ(exchange(line("marker.add", R"({"name": "No"})")),
              std::vector<Json>{error("marker.add", "REAPER refused to add the marker")});
}

TEST(RemoteCommands, TheMasterVolumeNeedsAMasterTrack)
{
    // Needs no fixture and no connection: run gives the reason of a failure back as text. The
    // function is withheld before ReaperApi is built, so the API has to cope without it from the
    // start.
    sim::SimReaper older;
    older.withhold("GetMasterTrack");
    const ReaperApi olderApi(older.pluginInfo());
    EXPECT_EQ(RemoteCommands(olderApi).run("transport.setMasterVolume", juce::var()), "no master track");
}

TEST_F(RemoteControlTest, SubscriptionFlagsChooseWhatIsFollowed)
{
    struct Case
    {
        const char* subscribe;
        bool play;
        bool mute;
    };
    // Only a flag that is true selects something. When none is, as with {}, a lone false or the
    // text "yes", both are followed. The numbers 1 and 0 count as true and false.
    const std::vector<Case> cases{{"", true, true},
                                  {"{}", true, true},
                                  {R"({"playState": false})", true, true},
                                  {R"({"playState": true})", true, false},
                                  {R"({"muteState": true})", false, true},
                                  {R"({"muteState": 1, "playState": 0})", false, true},
                                  {R"({"muteState": "yes"})", true, true},
                                  {R"({"playState": true, "muteState": true})", true, true}};
    for (const auto& c : cases)
    {
        // A subscribe adds to what is already followed, so each case first ends everything; an
        // unsubscribe without flags drops both.
        exchange({line("transport.unsubscribe"), line("transport.subscribe", c.subscribe)});
        EXPECT_EQ(control.playSubscribed(), c.play) << c.subscribe;
        EXPECT_EQ(control.muteSubscribed(), c.mute) << c.subscribe;
        EXPECT_TRUE(control.isTimerRunning());
        EXPECT_EQ(control.getTimerInterval(), RemoteControl::tickMs);
    }

    // A flag on unsubscribe drops just that one. The timer must keep running until the second is
    // gone as well.
    exchange(line("transport.unsubscribe", R"({"playState": true})"));
    EXPECT_FALSE(control.playSubscribed());
    EXPECT_TRUE(control.muteSubscribed());
    EXPECT_TRUE(control.isTimerRunning());
    exchange(line("transport.unsubscribe", R"({"muteState": true})"));
    EXPECT_FALSE(control.muteSubscribed());
    EXPECT_FALSE(control.isTimerRunning());
}

TEST_F(RemoteControlTest, TheFirstTickAfterASubscribeSendsBothThenOnlyChanges)
{
    build.plainTrack("One");
    build.plainTrack("Two");
    sim.activeProject().settings().editCursor = 2.0;
    exchange(line("transport.subscribe"));

    // While stopped, the position is the edit cursor. The numbers fit 120 bpm in 4/4: 2.0 seconds
    // are four beats, which is the start of bar 2, and bars, beats and subBeat all count from 1.
    const Json play = envelope(
        "reaper.playState", Json({{"state", 0}, {"position", 2.0}, {"bar", 2}, {"beat", 1}, {"subBeat", 1}}));
    const Json mutes = envelope("reaper.muteState", Json::parse(R"({"tracks": [{"track": 1, "muted": false},
                                                                               {"track": 2, "muted": false}]})"));
    EXPECT_EQ(tick(), (std::vector<Json>{play, mutes}));
    // Forty ticks take in several samples of both kinds, so the silence shows that equal values
    // are held back, not that nothing was looked at.
    EXPECT_TRUE(tick(40).empty());

    // A subscribe again sends both again, unchanged as they are.
    exchange(line("transport.subscribe", R"({"muteState": true})"));
    // The second subscribe names only the mutes, but the play state is still followed from the
    // first one, and both forget what they sent last.
    EXPECT_EQ(tick(), (std::vector<Json>{play, mutes}));
}

TEST_F(RemoteControlTest, AMuteChangeIsReportedOnTheFifteenthTick)
{
    build.plainTrack("One");
    exchange(line("transport.subscribe", R"({"muteState": true})"));
    // This tick takes the first sample; the fifteen ticks are counted from here.
    ASSERT_EQ(tick().size(), 1u);

    sim.activeProject().track(0)->setValue("B_MUTE", 1.0);
    EXPECT_TRUE(tick(14).empty());
    EXPECT_EQ(tick(), (std::vector<Json>{envelope(
                          "reaper.muteState", Json::parse(R"({"tracks": [{"track": 1, "muted": true}]})"))}));
}

TEST_F(RemoteControlTest, AProjectWithoutTracksNeverSendsMuteStates)
{
    exchange(line("transport.subscribe", R"({"muteState": true})"));
    // The mutes are sampled on ticks 1, 16 and 31, so three samples pass without a message, the
    // first one after the subscribe included.
    EXPECT_TRUE(tick(31).empty());
}

TEST_F(RemoteControlTest, PlayStateFollowsTheTransportEveryTickWhilePlayingAndEveryTenthWhenStopped)
{
    auto& settings = sim.activeProject().settings();
    exchange(line("transport.subscribe", R"({"playState": true})"));
    // Uses up the message that follows a subscribe and starts the count of ten.
    ASSERT_EQ(tick().size(), 1u);

    // Stopped: a cursor move shows on the tenth tick after the last sample, not before.
    settings.editCursor = 1.0;
    EXPECT_TRUE(tick(9).empty());
    EXPECT_EQ(tick().size(), 1u);

    exchange(line("transport.play"));
    settings.playPosition = 1.25;
    // Once playing, the very next tick samples, without waiting for the tenth. The position now
    // comes from the play position: 1.25 seconds are 2.5 beats at 120 bpm, so beat 3 of bar 1, and
    // half a beat in hundredths counted from 1 gives 51.
    const auto sent = tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["payload"],
              Json({{"state", 1}, {"position", 1.25}, {"bar", 1}, {"beat", 3}, {"subBeat", 51}}));

    settings.playPosition = 1.5;
    EXPECT_EQ(tick().at(0)["payload"]["position"], 1.5);
    // Within the tolerance, with the same bar and beat, nothing is new.
    settings.playPosition = 1.5 * (1.0 + 1e-16);
    EXPECT_TRUE(tick().empty());

    // Paused counts as stopped.
    exchange(line("transport.pause"));
    // The change to paused waits too: the tick just before was a sample, so nine more stay silent
    // and the tenth brings state 2.
    EXPECT_TRUE(tick(9).empty());
    EXPECT_EQ(tick().at(0)["payload"]["state"], 2);
}

TEST_F(RemoteControlTest, SubscriptionsEndWithTheConnectionThatMadeThem)
{
    exchange(line("transport.subscribe"));
    ASSERT_TRUE(control.isTimerRunning());

    app.link().hangUp();
    ASSERT_TRUE(app.link().waitForSessions(2));
    // The end of the connection is handled in a posted call as well, so the posted calls must be
    // run until the timer has stopped. Checking straight after the new session began could still
    // find the old subscriptions.
    ASSERT_TRUE(posted.runUntil([&] { return !control.isTimerRunning(); }));
    EXPECT_FALSE(control.playSubscribed());
    EXPECT_FALSE(control.muteSubscribed());
    // The new connection is followed again once it asks.
    EXPECT_TRUE(tick().empty());
    exchange(line("transport.subscribe", R"({"playState": true})"));
    EXPECT_EQ(tick().size(), 1u);
}

TEST_F(RemoteControlTest, SubscriptionsEndAlsoWithAConnectionTheAppNeverGreetedOn)
{
    // Set before the hang-up, because the link reconnects by itself and the new session has to
    // open without the greeting.
    app.link().setOpening({false});
    app.link().hangUp();
    ASSERT_TRUE(app.link().waitForSessions(2));
    // Commands are carried out before any greeting, so a subscription can exist on such a
    // connection, and its end must not depend on the greeting having come.
    exchange(line("transport.subscribe"));
    ASSERT_TRUE(control.isTimerRunning());

    app.link().setOpening({true});
    app.link().hangUp();
    // Sessions are counted from the start of the test: the one from SetUp, the one without a
    // greeting, and this one.
    ASSERT_TRUE(app.link().waitForSessions(3));
    ASSERT_TRUE(posted.runUntil([&] { return !control.isTimerRunning(); }));
    EXPECT_FALSE(control.playSubscribed());
    EXPECT_FALSE(control.muteSubscribed());
}

TEST_F(RemoteControlTest, StopSaysGoodbyeAndStopsTheTimer)
{
    exchange(line("transport.subscribe"));
    control.stop();

    EXPECT_FALSE(control.isTimerRunning());
    // After the session has ended no further line can arrive, so the last one received is the last
    // one the extension sent, and the goodbye must have left before the connection closed.
    ASSERT_TRUE(app.link().waitForEnded(1));
    EXPECT_EQ(Json::parse(app.link().received().back()),
              envelope("reaper.goodbye", Json({{"reason", "reaper-exit"}})));
}
} // namespace
} // namespace tvrn::link
