// The built tvrn-host program, run as a developer runs it.
#include "support/HostRun.h"

#include "sim/ProjectFile.h"
#include "sim/SimReaper.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using tvrn::testing::has;
using tvrn::testing::HostRun;
using tvrn::testing::runHost;

std::string contents(const juce::File& file)
{
    return file.loadFileAsString().toStdString();
}

// The tests join these whole lines with others into one search text, which also proves that the
// lines follow each other directly with nothing reported in between.
const std::string loadedStandIn =
    "tvrn-host: loaded " + std::string(TVRN_STAND_IN_MODULE_PATH) + "; ReaperPluginEntry answered 1\n";
// This line stands for the orderly end of an extension that did start. The failure table also
// checks that it is absent where the extension never got that far.
const std::string unloaded = "tvrn-host: shut the extension down and unloaded it\n";

TEST(HostProgram, StartsTheBuiltExtensionOnTheDemoProjectAndShutsItDownCleanly)
{
    // The temporary file object only reserves a path and deletes what is there when it goes out of
    // scope, so it has to outlive the run that is given the path.
    const juce::TemporaryFile shots;
    const HostRun run = runHost({"--project", TVRN_DEMO_PROJECT, "--duration", "0.1", "--screenshots",
                                 shots.getFile().getFullPathName().toStdString()});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        has(run.err, "tvrn-host: loaded the project " + std::string(TVRN_DEMO_PROJECT) + " (1 tab)\n"))
        << run.err;
    EXPECT_TRUE(has(run.err, "tvrn-host: loaded " + std::string(TVRN_MODULE_PATH) +
                                 "; ReaperPluginEntry answered 1\n"))
        << run.err;
    EXPECT_TRUE(has(run.err, unloaded)) << run.err;
    // Standard output is the extension's console and nothing of the host's.
    EXPECT_FALSE(has(run.out, "tvrn-host:")) << run.out;
}

TEST(HostProgram, RunsEveryActionOfTheBuiltExtensionThenShutsItDownAndUnloadsIt)
{
    const tvrn::testing::BrowserStandIn browser;
    const HostRun run = runHost({"--project", TVRN_DEMO_PROJECT, "--all-actions", "--duration", "0.2"},
                                browser.environment());

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the start of each line is looked for, because the command number behind the name may
    // differ between runs. That start is also printed for an action nobody handled, which is why
    // the check after the loop is needed.
    for (const char* action : {"TVRN_JUCE_DOCK_SPIKE", "TVRN_OPEN_GMA3_SYNC", "TVRN_OPEN_LIVE_CAPTURE",
                               "TVRN_OPEN_TRACK_VISIBILITY", "TVRN_OPEN_ONLINE_MANUAL", "TVRN_SHOW_ABOUT",
                               "TVRN_ADD_CUE", "TVRN_INSERT_CUE", "TVRN_TOGGLE_CAPTURE_ARM"})
        EXPECT_TRUE(has(run.err, std::string("tvrn-host: ran the action ") + action)) << action << "\n"
                                                                                      << run.err;
    EXPECT_FALSE(has(run.err, "no extension handled it")) << run.err;
    EXPECT_TRUE(has(run.err, unloaded)) << run.err;
    // The demo project switches the extension's verbose lines on.
    EXPECT_TRUE(
        has(run.out, "[TVRN] loaded; opening the panel; run action 'Toggle Tavrin Window' to toggle it\n"))
        << run.out;
    // Insert Cue has no mouse position over a track to work with here. It still counts as handled,
    // and its console line says what it needs.
    EXPECT_TRUE(
        has(run.out, "[TVRN] Insert Cue needs the mouse over a sequence track in the arrange view\n"));
    EXPECT_TRUE(has(run.out, "[TVRN] REAPER exit\n"));
    const auto opened = browser.opened();
    // Exactly one address, although every action ran: a second action opening a page, or the same
    // one opening it twice, would fail here.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://")) << opened[0];
}

TEST(HostProgram, PrintsTheConsoleLinesOfWhatItMadeTheExtensionDo)
{
    // The same action is named without and with a leading underscore. Both must resolve to command
    // 50000, so the console shows two hellos.
    const HostRun run = runHost({"--module", TVRN_STAND_IN_MODULE_PATH, "--action", "TVRN_STAND_IN_HELLO",
                                 "--action", "_TVRN_STAND_IN_HELLO", "--duration", "0"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The first turn of the loop after start-up ticks the timer hooks; the null entry says goodbye.
    EXPECT_EQ(run.out,
              "stand-in: started\nstand-in: timer\nstand-in: hello\nstand-in: hello\nstand-in: stopped\n");
    EXPECT_TRUE(has(run.err, loadedStandIn +
                                 "tvrn-host: ran the action TVRN_STAND_IN_HELLO (50000): handled\n"
                                 "tvrn-host: ran the action _TVRN_STAND_IN_HELLO (50000): handled\n" +
                                 unloaded))
        << run.err;
}

TEST(HostProgram, RunsEveryRegisteredActionAndREAPERsOwnByNumber)
{
    // A plain number is run as a command without looking for a registered name. Nobody handling it
    // is reported but is no failure, so the run ends with 0, whereas an unknown name ends with 1.
    // The registered actions follow the one asked for by number.
    const HostRun run =
        runHost({"--module", TVRN_STAND_IN_MODULE_PATH, "--action", "40029", "--all-actions"});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(run.err, "tvrn-host: ran the action 40029 (40029): no extension handled it\n"
                             "tvrn-host: ran the action TVRN_STAND_IN_HELLO (50000): handled\n"))
        << run.err;
}

// The timecode records of the project a file holds, by key.
std::map<std::string, std::string> timecodesIn(const std::string& text)
{
    // The text is loaded into a simulator of its own, so two files can be read one after the other
    // without mixing. The load is checked with EXPECT because GoogleTest's ASSERT macros work only
    // in functions that return void.
    tvrn::sim::SimReaper sim;
    std::string error;
    EXPECT_TRUE(tvrn::sim::ProjectFile(sim).load(text, error)) << error;
    std::map<std::string, std::string> out;
    const auto& state = sim.activeProject().extState();
    for (const auto& key : state.keys("ZOLV_Tavrin_Timecodes"))
        out[key] = state.get("ZOLV_Tavrin_Timecodes", key).value_or("");
    return out;
}

// An outside peer creates a timecode over the link on the demo project, whose timecode keys a
// generator of GUIDs that repeats itself would hand out again: every timecode it had stays as it was.
TEST(HostProgram, ATimecodeCreatedOverTheLinkLeavesTheProjectsTimecodesAlone)
{
    // The result is saved to a temporary path, which leaves the demo file as it was; it can
    // therefore serve as the state before the run.
    const juce::TemporaryFile saved;
    const std::string file = saved.getFile().getFullPathName().toStdString();
    const HostRun run =
        runHost({"--project", TVRN_DEMO_PROJECT, "--link-batch", TVRN_LINK_TIMECODE_BATCH, "--save", file});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(has(run.err, "tvrn-host: the app's batch over the link: 1 of 1 operations done\n"))
        << run.err;
    const auto before = timecodesIn(contents(juce::File(TVRN_DEMO_PROJECT)));
    const auto after = timecodesIn(contents(saved.getFile()));
    ASSERT_EQ(before.size(), 2u);
    // Two timecodes and one created make three. Had the new one been given a key already in use,
    // it would have replaced a record and the count would still be two.
    ASSERT_EQ(after.size(), 3u);
    // Each earlier record is compared as text under its own key. A key that disappeared shows up
    // as (gone) in the failure message, where at() alone would throw.
    for (const auto& [key, record] : before)
        EXPECT_EQ(after.count(key) ? after.at(key) : "(gone)", record) << key;
}

TEST(HostProgram, SavesWhatTheExtensionWroteIntoTheProject)
{
    const juce::TemporaryFile saved;
    const std::string file = saved.getFile().getFullPathName().toStdString();
    const HostRun run = runHost({"--module", TVRN_STAND_IN_MODULE_PATH, "--project", TVRN_DEMO_PROJECT,
                                 "--action", "TVRN_STAND_IN_HELLO", "--save", file});

    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The project is saved after the extension was shut down and unloaded, so what it writes into
    // the project while stopping can still reach the file. The joined text pins that order.
    EXPECT_TRUE(has(run.err, unloaded + "tvrn-host: saved the project to " + file + "\n")) << run.err;
    tvrn::sim::SimReaper sim;
    std::string error;
    ASSERT_TRUE(tvrn::sim::ProjectFile(sim).load(contents(saved.getFile()), error)) << error;
    auto& project = sim.activeProject();
    EXPECT_EQ(project.extState().get("STAND_IN", "said"), "hello");
    // Everything the demo held is still there, and the project was saved as REAPER saves it.
    EXPECT_EQ(project.extState().keys("ZOLV_Tavrin_Cues").size(), 10u);
    // Two folder tracks and four cue-list tracks.
    EXPECT_EQ(project.trackCount(), 6);
    EXPECT_FALSE(project.isDirty());
    // The global state lies outside the project in the simulator, yet the file carries it as well,
    // so saving must not lose the demo's setting.
    EXPECT_EQ(sim.globalExtState().get("TVRN", "debugLog"), "1");
}

// One row of the failure table: how the host is started, the text its error output must contain,
// and whether the extension had started by then. The text may stop short of the line's end where
// the rest depends on the system.
struct Failure
{
    // This becomes part of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores, as GoogleTest demands.
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string line;
    // True means that the regular shutdown line must appear although the run fails; false means
    // that it must not appear.
    bool started;
};

// GoogleTest finds this function by its name and argument type and uses it to print the parameter;
// without it, a struct like this is shown as raw bytes.
void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.what;
}

class HostProgramFailure : public ::testing::TestWithParam<Failure>
{
};

TEST_P(HostProgramFailure, EndsWithExitCodeOneAndSaysWhy)
{
    const Failure& failure = GetParam();
    const HostRun run = runHost(failure.arguments, failure.environment);

    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(has(run.err, failure.line)) << run.err;
    // Comparing the two truth values checks both directions: unknown_action must still shut the
    // extension down, while a missing module must not claim to have done so.
    EXPECT_EQ(has(run.err, unloaded), failure.started) << run.err;
}

// The rows go from failures after the start to failures before it. The missing module's text ends
// at the colon, because the system's loader words the rest. The broken project is the host program
// itself, a file that surely exists and is no JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, HostProgramFailure,
    ::testing::Values(
        Failure{"unknown_action",
                {"--module", TVRN_STAND_IN_MODULE_PATH, "--action", "TVRN_NOPE"},
                {},
                "tvrn-host: no action named TVRN_NOPE is registered\n",
                true},
        // REAPER unloads a module that answers 0 without calling its entry again.
        Failure{
            "declined_start",
            {"--module", TVRN_STAND_IN_MODULE_PATH},
            {"TVRN_STAND_IN_DECLINE=1"},
            "ReaperPluginEntry answered 0\ntvrn-host: the extension did not start\ntvrn-host: REAPER "
            "unloaded the extension without a shutdown call; nothing of it is left registered or running\n",
            false},
        Failure{"declined_start_leaving_its_timer",
                {"--module", TVRN_STAND_IN_MODULE_PATH},
                {"TVRN_STAND_IN_DECLINE=timer"},
                "tvrn-host: REAPER unloaded the extension without a shutdown call, but it left registered: "
                "timer\n",
                false},
        Failure{"missing_module",
                {"--module", "/nonexistent/reaper_x.so"},
                {},
                "tvrn-host: cannot load /nonexistent/reaper_x.so: ",
                false},
        Failure{"missing_project",
                {"--module", TVRN_STAND_IN_MODULE_PATH, "--project", "/nonexistent/p.json"},
                {},
                "tvrn-host: cannot load the project /nonexistent/p.json: cannot read the file\n",
                false},
        Failure{"broken_project",
                {"--module", TVRN_STAND_IN_MODULE_PATH, "--project", TVRN_HOST_PATH},
                {},
                "tvrn-host: cannot load the project " + std::string(TVRN_HOST_PATH) + ": not valid JSON: ",
                false}),
    [](const ::testing::TestParamInfo<Failure>& param) { return std::string(param.param.what); });

TEST(HostProgram, WithoutADisplayItSaysSoAndWritesNoScreenshot)
{
    const juce::TemporaryFile shots;
    const HostRun run = runHost({"--module", TVRN_STAND_IN_MODULE_PATH, "--screenshots",
                                 shots.getFile().getFullPathName().toStdString()},
                                {"-u", "DISPLAY", "TVRN_STAND_IN_DOCK=1"});

    // A missing display costs the screenshots but is no failure of the run.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(
        has(run.err, "tvrn-host: no display: 1 docked window is open but no screenshot was written\n"))
        << run.err;
    EXPECT_FALSE(shots.getFile().exists());
}

TEST(HostProgram, WrongOptionsEndWithExitCodeTwoAndTheUsage)
{
    const HostRun run = runHost({"--duration", "soon"});

    // Code 2 is for a command line that cannot be understood, apart from code 1 for a run that
    // failed. Standard output stays empty because no extension was started to write to it.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(
        has(run.err, "tvrn-host: --duration takes seconds from 0 to 86400, not soon\nusage: tvrn-host"))
        << run.err;
    EXPECT_EQ(run.out, "");
}
} // namespace
