// A developer's pull and push from the built tvrn-host on the demo project, against the fake Tavrin
// app and fake console plug-in the host starts on 127.0.0.1 (free ports).
#include "support/HostRun.h"

#include "sim/ProjectFile.h"
#include "sim/SimReaper.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace
{
using tvrn::testing::has;
using tvrn::testing::HostRun;
using tvrn::testing::runHost;

// Everything before the last slash of the project's path, so /x/demo.json would give /x. The
// scripted replies lie beside the demo project and are found from here.
const std::string demoFolder =
    std::string(TVRN_DEMO_PROJECT).substr(0, std::string(TVRN_DEMO_PROJECT).rfind('/'));
const std::string pullReply = demoFolder + "/pull-reply.json";

std::string savedText(const juce::TemporaryFile& file)
{
    return file.getFile().loadFileAsString().toStdString();
}

TEST(HostSync, PullsAndPushesTheDemoProjectAgainstTheFakePeers)
{
    const juce::TemporaryFile saved;
    const std::string file = saved.getFile().getFullPathName().toStdString();
    // Both operations run in one process on the same loaded project, so the push works on the
    // project as the pull has left it.
    const HostRun run =
        runHost({"--project", TVRN_DEMO_PROJECT, "--fake-peers", "--fake-reply",
                 "reaper.snapshot=" + pullReply, "--sync", "pull", "--sync", "push", "--save", file});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(run.err, "tvrn-host: started the fake Tavrin app on 127.0.0.1:")) << run.err;
    EXPECT_TRUE(has(run.err, ", the fake console plug-in on 127.0.0.1:")) << run.err;
    // The counts match the checks on the saved file below: the one event bound is the console's
    // cue event, and the one cue updated is the one that took the console's name.
    EXPECT_TRUE(has(run.err, "tvrn-host: sync pull: pulled: bound 0 tracks, 1 events; created 0, deleted 0, "
                             "updated 1 cues, retimed 0 items; the fake console holds the demo show\n"))
        << run.err;
    EXPECT_TRUE(has(run.err, "tvrn-host: sync push: pushed to grandMA3")) << run.err;
    // The pull comes before the push, both before the project is saved.
    EXPECT_LT(run.err.find("sync pull:"), run.err.find("sync push:")) << run.err;
    EXPECT_LT(run.err.find("sync push:"), run.err.find("saved the project")) << run.err;

    tvrn::sim::SimReaper sim;
    std::string error;
    // Loading proves that the saved file is still a valid project. The three markers are then
    // searched in the raw text, which does not depend on the record that holds each of them.
    ASSERT_TRUE(tvrn::sim::ProjectFile(sim).load(savedText(saved), error)) << error;
    const auto text = savedText(saved);
    EXPECT_TRUE(has(text, "House out (console)")) << "the console's cue name was pulled";
    EXPECT_TRUE(has(text, "DEMO-CUE-2")) << "the console's cue event was bound";
    EXPECT_TRUE(has(text, "DEMO-SHOW-0001")) << "the project is linked to the console's show";
}

TEST(HostSync, AutomaticSyncCarriesAnEditAfterTheBaselineToTheFakeConsole)
{
    // Builds the TYPE=FILE form of --fake-reply: autoSyncReset with auto-sync-reset.json gives
    // reaper.autoSyncReset= followed by the path in the demo folder.
    const auto reply = [](const std::string& type, const std::string& file)
    { return "reaper." + type + "=" + demoFolder + "/" + file; };
    // The reset reply is what lets the baseline succeed; the next test leaves it out and automatic
    // sync does not switch on. The run needs its 5 s because baseline, edit and push happen one
    // after another within it.
    const HostRun run =
        runHost({"--project", TVRN_DEMO_PROJECT, "--fake-peers", "--fake-reply",
                 reply("autoSyncReset", "auto-sync-reset.json"), "--fake-reply",
                 reply("autoSyncProbe", "auto-sync-probe.json"), "--fake-reply",
                 reply("autoSyncResult", "auto-sync-result.json"), "--auto-sync", "5", "--auto-sync-edit"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The three positions stand for moments of the run. The edit has to come after the baseline,
    // since an item moved earlier would already be part of the baseline and leave no change to
    // carry over.
    const auto baseline = run.err.find("tvrn-host: auto-sync idle: automatic sync baseline established\n");
    const auto edit =
        run.err.find("tvrn-host: dragged the cue item {8B9734F7-C1BE-AF08-D621-D84A088C10E6} to 3 s\n");
    const auto applied = run.err.find("tvrn-host: auto-sync applied: push: pushed to grandMA3\n");
    // The lines must be present before their order is compared: find gives npos, the largest value
    // there is, for a missing line, and that would pass as the later of two.
    ASSERT_NE(baseline, std::string::npos) << run.err;
    ASSERT_NE(edit, std::string::npos) << run.err;
    ASSERT_NE(applied, std::string::npos) << run.err;
    EXPECT_LT(baseline, edit) << run.err;
    EXPECT_LT(edit, applied) << run.err;
    // The cue "House out" was at 2 s in the demo project.
    EXPECT_TRUE(has(run.err, "tvrn-host: the fake Tavrin app received reaper.pushSnapshot {")) << run.err;
    // The pushed snapshot must hold the dragged position, 3.0, which shows that the edit itself
    // was sent.
    EXPECT_TRUE(has(run.err, R"("name": "House out", "position": 3.0)")) << run.err;
    EXPECT_TRUE(has(run.err, "tvrn-host: auto-sync ended: automatic sync ran for 5000 ms\n")) << run.err;
}

TEST(HostSync, AutomaticSyncThatCannotSwitchOnEndsTheRunWithExitCodeOne)
{
    // The unscripted fake app answers the baseline without a status.
    const HostRun run = runHost({"--project", TVRN_DEMO_PROJECT, "--fake-peers", "--auto-sync", "1"});

    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(has(run.err, "tvrn-host: auto-sync failed: the main app returned no auto-sync status\n"))
        << run.err;
    // Two lines are expected: the one above gives the cause as the app's answer showed it, and
    // this one gives the outcome that ends the run with code 1.
    EXPECT_TRUE(has(run.err, "tvrn-host: auto-sync failed: automatic sync did not switch on\n")) << run.err;
}

TEST(HostSync, AReplyThatCannotBeTakenEndsTheRunWithExitCodeOneBeforeAnyOperation)
{
    const juce::TemporaryFile notAnObject;
    // The text is valid JSON but an array, so the refusal must come from the check for an object
    // and not from the parser.
    ASSERT_TRUE(notAnObject.getFile().replaceWithText("[1, 2]"));
    const std::string listFile = notAnObject.getFile().getFullPathName().toStdString();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/no/such/reply.json", "cannot read the file"},
        {listFile, "the payload is no JSON object"},
    };
    for (const auto& [reply, reason] : cases)
    {
        const HostRun run = runHost({"--project", TVRN_DEMO_PROJECT, "--fake-peers", "--fake-reply",
                                     "reaper.snapshot=" + reply, "--sync", "pull"});
        EXPECT_EQ(run.exitCode, 1) << reply << "\n" << run.err;
        EXPECT_TRUE(has(run.err, "tvrn-host: cannot take the fake reply " + reply +
                                     " for reaper.snapshot: " + reason + "\n"))
            << run.err;
        // No pull is reported, neither done nor failed: the replies are read before the first
        // operation starts.
        EXPECT_FALSE(has(run.err, "sync pull")) << run.err;
    }
}
// REAPER quitting while a pull waits on a console that takes the command and never answers, or that
// never takes the connection: the pull is given up, the extension shut down, and the run ends within
// 3 s of the signal with exit code 0. SIGINT is taken as SIGTERM is.
TEST(HostSync, QuittingDuringAPullThatWaitsOnTheConsoleEndsWithin3Seconds)
{
    struct Case
    {
        const char* console;
        int signal;
    };
    for (const auto& test : {Case{"silent", SIGTERM}, Case{"hung", SIGTERM}, Case{"silent", SIGINT}})
    {
        // This process keeps running beside the test, so a signal can be sent in the middle of the
        // pull. Each case gets a fresh host with its own fake peers.
        tvrn::testing::HostProcess host({"--project", TVRN_DEMO_PROJECT, "--fake-peers", "--fake-console",
                                         test.console, "--sync", "pull"});
        // A signal sent before the peers are up would test the start-up and not the wait, hence
        // the long limit of 20 s for slow machines.
        ASSERT_TRUE(host.waitForReport("started the fake Tavrin app", 20000)) << host.err();
        // Well into the REFRESH's wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // The pull must still be open at this point. If it had already ended, well or badly, the
        // quit below would interrupt nothing and the case would prove little.
        ASSERT_EQ(host.err().find("sync pull"), std::string::npos) << host.err();

        const auto signalled = std::chrono::steady_clock::now();
        host.signal(test.signal);
        // The wait allows 10 s although the limit is 3 s, so a host that ends late is still
        // collected and fails on its measured time.
        const int exitCode = host.waitForExit(10000);
        const auto took = std::chrono::steady_clock::now() - signalled;

        // Quitting on request counts as a normal end, even though the pull that was given up is
        // reported as failed.
        EXPECT_EQ(exitCode, 0) << test.console << "\n" << host.err();
        EXPECT_LT(took, std::chrono::seconds(3)) << test.console;
        const auto report = host.err();
        // The report is read after the exit, so it is complete: the pull is given up with its
        // reason, the request to quit is acknowledged, and the extension still gets its regular
        // shutdown.
        EXPECT_TRUE(has(report, "tvrn-host: sync pull failed: given up: REAPER quits\n")) << report;
        EXPECT_TRUE(has(report, "tvrn-host: quitting as asked\n")) << report;
        EXPECT_TRUE(has(report, "tvrn-host: shut the extension down and unloaded it\n")) << report;
    }
}
} // namespace
