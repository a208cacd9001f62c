/*
 * Drives the extension through pluginEntry against SimReaper, a simulated REAPER: a plugin record
 * starts it and a null record shuts it down. The simulator logs registrations in order, and tests
 * compare that log with complete expected lists. Windows open from the message loop, so tests
 * drain it before looking at the docker. Other tests withhold functions or refuse registrations
 * before start-up, to check that one answering 0 leaves no hook, window or thread behind. The
 * extension's state belongs to the process, so each started simulator must be shut down before the
 * next one is loaded.
 */
#include "host/PluginHost.h"

#include "host/HostState.h"
#include "support/MessageLoop.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tvrn::host
{
namespace
{
using Lines = std::vector<std::string>;
using sim::RefuseMode;
using sim::SimReaper;

// The message pump of the Linux build: the module's toolkit queue runs from REAPER's timer.
#if defined(__linux__)
const Lines pumpRegistration = {"timer"};
const Lines pumpWithdrawal = {"-timer"};
#else
// Empty lists let the expected sequences below be built the same way on each platform, with no
// timer entry here.
const Lines pumpRegistration;
const Lines pumpWithdrawal;
#endif

// Takes the left side by value, so the named lists can be reused in several sums without being
// changed.
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In the order of the extension's actions table, which a test below compares with this list. The
// main action comes first.
const Lines actionNames = {
    "TVRN_JUCE_DOCK_SPIKE",    "TVRN_OPEN_GMA3_SYNC", "TVRN_OPEN_LIVE_CAPTURE", "TVRN_OPEN_TRACK_VISIBILITY",
    "TVRN_OPEN_ONLINE_MANUAL", "TVRN_SHOW_ABOUT",     "TVRN_ADD_CUE",           "TVRN_INSERT_CUE",
    "TVRN_TOGGLE_CAPTURE_ARM"};

// Compared as a whole, so order counts. The main action's command id is asked for first, but its
// accelerator record comes after those of the other actions. pumpRegistration must be defined
// above this, as these lists are initialised from top to bottom.
const Lines startUpRegistrations = pumpRegistration + Lines{"projectconfig",
                                                            "command_id TVRN_JUCE_DOCK_SPIKE",
                                                            "command_id TVRN_OPEN_GMA3_SYNC",
                                                            "gaccel Tavrin: Show/hide grandMA3 Sync",
                                                            "command_id TVRN_OPEN_LIVE_CAPTURE",
                                                            "gaccel Tavrin: Show/hide Live Capture",
                                                            "command_id TVRN_OPEN_TRACK_VISIBILITY",
                                                            "gaccel Tavrin: Show/hide Track Visibility",
                                                            "command_id TVRN_OPEN_ONLINE_MANUAL",
                                                            "gaccel Tavrin: Online Manual",
                                                            "command_id TVRN_SHOW_ABOUT",
                                                            "gaccel Tavrin: About",
                                                            "command_id TVRN_ADD_CUE",
                                                            "gaccel Tavrin: Add Cue...",
                                                            "command_id TVRN_INSERT_CUE",
                                                            "gaccel Tavrin: Insert Cue at mouse position...",
                                                            "command_id TVRN_TOGGLE_CAPTURE_ARM",
                                                            "gaccel Tavrin: Arm/Disarm Live Capture",
                                                            "gaccel Toggle Tavrin Window",
                                                            "hookcommand2",
                                                            "hookcommand",
                                                            "toggleaction",
                                                            "atexit",
                                                            "<accelerator",
                                                            "hookcustommenu"};

// The hooks go in reverse order, except that the undo hook, registered early, is withdrawn first.
// The accelerator records follow, the main action's leading and the others in start-up order, and
// the pump goes last. Command ids have no withdrawal, and the hook registered as "<accelerator" is
// withdrawn as "-accelerator".
const Lines shutdownWithdrawals = Lines{"-projectconfig",
                                        "-hookcustommenu",
                                        "-accelerator",
                                        "-atexit",
                                        "-toggleaction",
                                        "-hookcommand",
                                        "-hookcommand2",
                                        "-gaccel Toggle Tavrin Window",
                                        "-gaccel Tavrin: Show/hide grandMA3 Sync",
                                        "-gaccel Tavrin: Show/hide Live Capture",
                                        "-gaccel Tavrin: Show/hide Track Visibility",
                                        "-gaccel Tavrin: Online Manual",
                                        "-gaccel Tavrin: About",
                                        "-gaccel Tavrin: Add Cue...",
                                        "-gaccel Tavrin: Insert Cue at mouse position...",
                                        "-gaccel Tavrin: Arm/Disarm Live Capture"} +
                                  pumpWithdrawal;

// Reaches the console only with verbose logging, so tests also use it to tell whether that setting
// took effect.
const std::string loadedLine =
    "[TVRN] loaded; opening the panel; run action 'Toggle Tavrin Window' to toggle it\n";

class PluginHostTest : public ::testing::Test
{
protected:
    // The setting has to be in place before load(), because tests look for lines written during
    // start-up.
    PluginHostTest() { verbose(); }

    // Whatever a test started, the null record shuts it down again.
    ~PluginHostTest() override
    {
        // Runs before the member sim is destroyed, so the extension can still withdraw from the
        // simulator. Tests that shut down themselves send a second null record here, which must do
        // nothing.
        pluginEntry(nullptr, nullptr);
        testing::drainMessageLoop();
    }

    // Passes on the entry's answer: 1 when the extension runs, 0 when start-up was declined or
    // stopped.
    int load() { return pluginEntry(nullptr, &sim.pluginInfo()); }

    void verbose(const char* debugLog = "1") { sim.globalExtState().set("TVRN", "debugLog", debugLog, true); }

    // Each registration by name; command ids with their command name, accelerator records with
    // their description.
    Lines registrations()
    {
        // The name decides what info points to: a command name for "command_id", a
        // gaccel_register_t for the accelerator entries.
        Lines out;
        for (const auto& r : sim.registrations().log())
            if (r.name == "command_id")
                out.push_back(r.name + " " + static_cast<const char*>(r.info));
            else if (r.name == "gaccel" || r.name == "-gaccel")
            {
                // A refused start-up may withdraw a record it never filled.
                const char* desc = static_cast<const gaccel_register_t*>(r.info)->desc;
                // The description is read now, not at the time of registration, so the record must
                // still exist when a test asks, even after shutdown.
                out.push_back(r.name + " " + (desc == nullptr ? "(empty)" : desc));
            }
            else
                out.push_back(r.name);
        return out;
    }

    Lines withdrawals()
    {
        Lines out;
        for (const auto& name : registrations())
            if (name.starts_with('-'))
                out.push_back(name);
        return out;
    }

    std::string console() { return sim.host().consoleText(); }

    // Keeps the order in which windows were docked, which the opening tests compare.
    Lines dockedIdents()
    {
        Lines out;
        for (const auto& d : sim.host().docked)
            out.push_back(d.ident);
        return out;
    }

    // Reads the file itself, so it also works after shutdown. A missing file gives an empty
    // string.
    std::string jsonLog()
    {
        std::ifstream in(std::filesystem::path(sim.host().resourcePath()) / "TVRN/logs/extension.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    SimReaper sim;
};

TEST_F(PluginHostTest, StartUpRegistersEverythingInOrderAndShutdownWithdrawsItInReverse)
{
    ASSERT_EQ(load(), 1);
    EXPECT_EQ(registrations(), startUpRegistrations);
    // Exactly one hook in the key queue, so the front registration was not followed by the
    // fallback one.
    EXPECT_EQ(sim.registrations().keyQueue().size(), 1u);
    EXPECT_TRUE(sim.host().extensionsMenu);
    // The menu hook is in place before REAPER adds the Extensions menu and builds it.
    EXPECT_EQ(sim.host().menuHooksAtExtensionsMenu, 1);
    EXPECT_NE(console().find(loadedLine), std::string::npos) << console();

    // Drops the start-up entries, so that the next comparison sees withdrawals only.
    sim.registrations().clearLog();
    EXPECT_EQ(pluginEntry(nullptr, nullptr), 0);

    EXPECT_EQ(registrations(), shutdownWithdrawals);
    EXPECT_EQ(sim.registrations().activeCount(), 0);
    EXPECT_TRUE(sim.host().docked.empty());
    EXPECT_TRUE(sim.host().screensets.empty());
}

TEST_F(PluginHostTest, EveryActionIsInTheMainSectionWithoutADefaultKey)
{
    ASSERT_EQ(load(), 1);
    const auto& s = state();
    for (const auto& action : actions)
    {
        // The table holds pointers to members, so this reads the id that start-up stored in the
        // state for this action. It must match both the simulator's id and the command in the
        // accelerator record.
        const int id = s.*action.commandId;
        EXPECT_EQ(id, sim.registrations().commandId(action.name)) << action.name;
        const auto& record = s.*action.accelerator;
        EXPECT_EQ(record.accel.cmd, id) << action.name;
        EXPECT_EQ(record.accel.fVirt, 0) << action.name;
        EXPECT_EQ(record.accel.key, 0) << action.name;
    }
    Lines names;
    // Guards the names as well as their order, and fails when an action is added to the table but
    // not to actionNames.
    for (const auto& action : actions)
        names.push_back(action.name);
    EXPECT_EQ(names, actionNames);
}

TEST_F(PluginHostTest, TheSessionIsRecordedInTheJsonLinesLogUnderREAPERsResourcePath)
{
    ASSERT_EQ(load(), 1);
    // Shutdown writes the closing record, so the log is read after it.
    pluginEntry(nullptr, nullptr);

    std::vector<nlohmann::json> records;
    std::istringstream lines(jsonLog());
    for (std::string line; std::getline(lines, line);)
        records.push_back(nlohmann::json::parse(line));
    // Fatal, because records[1] is read below and would not exist in a shorter log.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.front()["m"], "session started");
    EXPECT_EQ(records.front()["s"], "Session");
    EXPECT_EQ(records.front()["l"], "info");
    // Searches the raw text because nlohmann::json sorts object keys: once parsed, the order of
    // "version" before "build" could no longer be checked.
    const std::string text = jsonLog();
    EXPECT_NE(text.substr(0, text.find('\n')).find(R"("d":{"version":"2.0.0 beta","build":"1"})"),
              std::string::npos)
        << text;
    EXPECT_EQ(records.back()["m"], "session ended");
    EXPECT_FALSE(records.back().contains("d"));
    // The docking functions' line comes right after the session opens, so that it is kept.
    EXPECT_EQ(records[1]["m"],
              "dock api: AddEx=y Remove=y Activate=y RefreshForHWND=y IsChildOfDock=y UpdateDockID=y "
              "screenset_registerNew=y screenset_unregisterByParam=y");
}

// Uses no fixture, since PluginHostTest would already have set the value to "1". The row "1 "
// shows that the comparison is exact: a trailing space leaves verbose logging off.
TEST(PluginHostSettings, OnlyTheTextOneSwitchesVerboseLoggingOn)
{
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"1 ", false}, {"true", false}, {"", false}};
    for (const auto& [value, verboseOn] : cases)
    {
        SCOPED_TRACE(value);
        SimReaper other;
        other.globalExtState().set("TVRN", "debugLog", value, true);
        ASSERT_EQ(pluginEntry(nullptr, &other.pluginInfo()), 1);
        EXPECT_EQ(other.host().consoleText().find(loadedLine) != std::string::npos, verboseOn);
        // Shut down within the pass, while this pass's simulator still exists and before the next
        // one is loaded. Otherwise the next start-up would count as a second one.
        pluginEntry(nullptr, nullptr);
    }
}

TEST_F(PluginHostTest, TheDebugFileGetsTheTextLines)
{
    // Deletes its file when it goes out of scope.
    const juce::TemporaryFile file;
    const std::string path = file.getFile().getFullPathName().toStdString();
    sim.globalExtState().set("TVRN", "debugLogPath", path, true);
    ASSERT_EQ(load(), 1);
    pluginEntry(nullptr, nullptr);
    EXPECT_TRUE(file.getFile().loadFileAsString().contains(loadedLine));
}

struct ItemIconsCase
{
    int before;
    int after;
    bool logged;
};

// Clears 0x40 and 0x80 and keeps the other bits: 0xC0 | 0x110 is 0x1D0 and becomes 0x110. Either
// bit alone is enough to trigger the change. 0x13F has neither, so the value stays, nothing is
// logged and the arrange view is not redrawn.
TEST(PluginHostSettings, TheItemNotesButtonLosesExactlyItsTwoBits)
{
    const std::string turnedOff =
        "turned off REAPER's item notes button (Preferences > Appearance > Media Item "
        "Buttons > Notes) - a cue's label already says what it says";
    const ItemIconsCase cases[] = {{0x40, 0x00, true},
                                   {0x80 | 0x01, 0x01, true},
                                   {0xC0 | 0x110, 0x110, true},
                                   {0x13F, 0x13F, false},
                                   {0, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.before);
        SimReaper other;
        other.globalExtState().set("TVRN", "debugLog", "1", true);
        // Set before the entry call, because start-up itself reads and changes the preference.
        other.host().configInt("itemicons") = c.before;
        ASSERT_EQ(pluginEntry(nullptr, &other.pluginInfo()), 1);
        EXPECT_EQ(other.host().configInt("itemicons"), c.after);
        EXPECT_EQ(other.host().consoleText().find(turnedOff) != std::string::npos, c.logged);
        EXPECT_EQ(other.calls().count("UpdateArrange"), c.logged ? 1 : 0);
        pluginEntry(nullptr, nullptr);
    }
}

TEST_F(PluginHostTest, WithoutTheItemIconsPreferenceTheButtonIsLeftAlone)
{
    // With this size in place of an int's, start-up treats the preference as not offered. It logs
    // that and carries on, still answering 1.
    sim.host().setConfigSize("itemicons", 2);
    ASSERT_EQ(load(), 1);
    EXPECT_NE(
        console().find("[TVRN] REAPER did not offer the itemicons preference; leaving the item notes button "
                       "as it is\n"),
        std::string::npos);
}

TEST_F(PluginHostTest, TheMainWindowOpensOnTheNextTurnAndTheToolWindowsOpenAtTheLastExitFollowInOrder)
{
    // Stored in the reverse of the expected order, so the order seen below has to come from the
    // extension and not from the settings.
    for (const char* section :
         {"TVRN_TRACK_VISIBILITY_DOCK", "TVRN_LIVE_CAPTURE_DOCK", "TVRN_GMA3_SYNC_DOCK"})
        sim.globalExtState().set(section, "open", "1", true);
    // The main window opens all the same: its stored "0" does not keep it closed.
    sim.globalExtState().set("TVRN_JUCE_DOCK_SPIKE", "open", "0", true);
    ASSERT_EQ(load(), 1);
    EXPECT_TRUE(sim.host().docked.empty()) << "nothing opens inside REAPER's call";

    testing::drainMessageLoop();

    EXPECT_EQ(dockedIdents(), (Lines{"TVRN_TAVRIN_WINDOW", "TVRN_GMA3_SYNC_WINDOW",
                                     "TVRN_LIVE_CAPTURE_WINDOW", "TVRN_TRACK_VISIBILITY_WINDOW"}));
    EXPECT_TRUE(isMainWindowOpen());
}

TEST_F(PluginHostTest, AToolWindowClosedBeforeExitStaysClosedAndOneOpenAtExitReopens)
{
    sim.globalExtState().set("TVRN_GMA3_SYNC_DOCK", "open", "1", true);
    sim.globalExtState().set("TVRN_LIVE_CAPTURE_DOCK", "open", "1", true);
    ASSERT_EQ(load(), 1);
    testing::drainMessageLoop();
    // Start-up opened this window from its stored "1", so the toggle closes it. Shutdown must then
    // save "0" for it, while the sync window, still open, keeps "1".
    toggleLiveCaptureWindow();
    pluginEntry(nullptr, nullptr);

    EXPECT_EQ(sim.globalExtState().persisted("TVRN_GMA3_SYNC_DOCK", "open"), "1");
    EXPECT_EQ(sim.globalExtState().persisted("TVRN_LIVE_CAPTURE_DOCK", "open"), "0");
    EXPECT_EQ(sim.globalExtState().persisted("TVRN_JUCE_DOCK_SPIKE", "open"), "1");

    sim.globalExtState().restart();
    // A second start in the same process, which also shows that shutdown leaves the extension able
    // to start again. The main window and the one tool window saved as open must return.
    ASSERT_EQ(load(), 1);
    testing::drainMessageLoop();
    EXPECT_EQ(dockedIdents(), (Lines{"TVRN_TAVRIN_WINDOW", "TVRN_GMA3_SYNC_WINDOW"}));
}

// The names of this process's threads, as the system keeps them (names above 15 characters are not
// kept: such a thread has its process's name), but for JUCE's timer thread, which lives as long as
// JUCE does.
std::multiset<std::string> threadNames()
{
    // A multiset, because several threads may share one name and a change in their number has to
    // show.
    std::multiset<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread can end between the listing and the read. Its name can then not be read and it
        // is left out.
        if (std::getline(comm, name) && name != "JUCE Timer")
            names.insert(name);
    }
    return names;
}

TEST_F(PluginHostTest, TheLongLivedObjectsAndTheirThreadsLiveFromStartUpToShutdown)
{
    // Taken before start-up as the baseline, since the process may have threads that do not belong
    // to the extension.
    const auto before = threadNames();
    EXPECT_EQ(syncSequencer(), nullptr);
    ASSERT_EQ(load(), 1);
    EXPECT_NE(syncSequencer(), nullptr);
    EXPECT_NE(autoSync(), nullptr);
    EXPECT_NE(captureController(), nullptr);
    EXPECT_TRUE(syncSequencer()->isThreadRunning());
    // The thread names itself once it runs.
    EXPECT_TRUE(testing::runMessageLoopUntil(
        [&] { return threadNames().count("TVRN app link") > before.count("TVRN app link"); }));

    pluginEntry(nullptr, nullptr);
    EXPECT_EQ(syncSequencer(), nullptr);
    EXPECT_EQ(autoSync(), nullptr);
    EXPECT_EQ(captureController(), nullptr);
    EXPECT_FALSE(isMainWindowOpen());
    // Compares the full set of names, so a thread left running fails the test even if its name is
    // not one expected here.
    EXPECT_EQ(threadNames(), before) << "the link's and the sync worker's threads have ended";
}

TEST_F(PluginHostTest, ASecondStartUpWhileStartedIsRefusedAndRegistersNothingTwice)
{
    ASSERT_EQ(load(), 1);
    // The address is kept to show that the second call does not build a new API object in place of
    // the one in use.
    const auto* api = state().reaperApi.get();
    const std::size_t registered = sim.registrations().log().size();

    // Answers 1 although nothing is done, because an answer of 0 would make REAPER unload the
    // extension that is still running.
    EXPECT_EQ(load(), 1);

    EXPECT_EQ(sim.registrations().log().size(), registered);
    EXPECT_EQ(state().reaperApi.get(), api);
    EXPECT_NE(console().find("[TVRN] start-up called again while the extension runs; nothing was done\n"),
              std::string::npos);
    testing::drainMessageLoop();
    // A single entry shows that the second call queued no second opening of the main window.
    EXPECT_EQ(dockedIdents(), Lines{"TVRN_TAVRIN_WINDOW"});
}

TEST_F(PluginHostTest, ARecordOfAnotherVersionOrWithoutLookupIsDeclinedUntouched)
{
    sim.pluginInfo().caller_version = 0x20D;
    EXPECT_EQ(load(), 0);
    // Restored so that the next refusal can come only from the missing lookup function.
    sim.pluginInfo().caller_version = REAPER_PLUGIN_VERSION;
    sim.pluginInfo().GetFunc = nullptr;
    EXPECT_EQ(load(), 0);
    // No function was even looked up, so both checks come before any use of the record.
    EXPECT_TRUE(sim.functions().lookups().empty());
    EXPECT_TRUE(sim.registrations().log().empty());
}

TEST_F(PluginHostTest, ShutdownWithoutStartUpWithdrawsNothingAndAnswersZero)
{
    // The fixture's destructor depends on this case, as it sends a null record whether or not the
    // extension is running.
    EXPECT_EQ(pluginEntry(nullptr, nullptr), 0);
    EXPECT_TRUE(sim.registrations().log().empty());
    EXPECT_EQ(console(), "");
}

// A start-up that stops at one step, what it writes to the console, and what it asked REAPER to
// register by then, the refused registration last.
struct Stop
{
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and receive the
    // simulator as an argument.
    void (*arrange)(SimReaper&);
    // Without the "[TVRN] " prefix and the newline, which the test adds. When empty, the test
    // checks only that the loaded line is absent.
    std::string line;
    Lines asked;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Stop.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Stop& stop, std::ostream* out)
{
    *out << stop.what;
}

class PluginHostStop : public PluginHostTest, public ::testing::WithParamInterface<Stop>
{
};

TEST_P(PluginHostStop, AnswersZeroLogsItsLineAndShutsDownCleanly)
{
    const Stop& stop = GetParam();
    stop.arrange(sim);
    // Taken right before start-up, so that threads started by the failed attempt and not ended
    // show up in the last check.
    const auto threadsBefore = threadNames();

    EXPECT_EQ(load(), 0);
    Lines made;
    // Leaves out the withdrawals of the clean-up, so that what remains is the part of the start-up
    // sequence reached before the stop.
    for (const auto& name : registrations())
        if (!name.starts_with('-'))
            made.push_back(name);
    EXPECT_EQ(made, stop.asked);
    if (stop.line.empty())
        EXPECT_EQ(console().find("[TVRN] loaded;"), std::string::npos) << console();
    else
        EXPECT_NE(console().find("[TVRN] " + stop.line + "\n"), std::string::npos) << console();

    // REAPER unloads the module now and never calls its entry again: nothing may be left.
    testing::drainMessageLoop();
    // Names are compared rather than counted, so a failure shows which registration was left.
    EXPECT_EQ(sim.registrations().activeNames(), Lines{});
    EXPECT_TRUE(sim.host().docked.empty());
    EXPECT_TRUE(sim.host().screensets.empty());
    EXPECT_EQ(syncSequencer(), nullptr);
    EXPECT_EQ(threadNames(), threadsBefore);
}

// Each function start-up cannot do without, withheld in turn: it answers 0 having withdrawn,
// stopped and closed whatever it had done, since REAPER unloads it without a shutdown call.
TEST(PluginHostRefusals, EachMissingRequiredFunctionEndsStartUpWithNothingLeft)
{
    // The list comes from the extension itself, so a function added to it is covered without a
    // change here.
    const auto names = requiredReaperFunctions();
    // Keeps the test from passing without checking anything, as the loop would do on an empty
    // list.
    ASSERT_GT(names.size(), 2u);
    const auto threadsBefore = threadNames();
    for (const auto& name : names)
    {
        SimReaper older;
        older.withhold(name);
        // No null record follows in this loop. Each pass therefore also relies on the failed
        // start-up before it having cleaned up fully.
        EXPECT_EQ(pluginEntry(nullptr, &older.pluginInfo()), 0) << name;
        testing::drainMessageLoop();
        EXPECT_EQ(older.registrations().activeNames(), Lines{}) << name;
        // A timer left behind would have REAPER call into a module that it has unloaded.
        EXPECT_EQ(older.registrations().active("timer").size(), 0u) << name;
        EXPECT_TRUE(older.host().docked.empty()) << name;
        EXPECT_EQ(syncSequencer(), nullptr) << name;
        EXPECT_EQ(threadNames(), threadsBefore) << name;
    }
}

// The start-up sequence up to and including the given entry. On Linux until("projectconfig") is
// "timer", "projectconfig"; elsewhere it is "projectconfig" alone. A name that is not in the list
// yields the full sequence.
Lines until(const std::string& last)
{
    Lines out;
    for (const auto& name : startUpRegistrations)
    {
        out.push_back(name);
        if (name == last)
            break;
    }
    return out;
}

// Removes every entry equal to the name from its own copy. A name that is not there changes
// nothing.
Lines without(Lines names, const std::string& name)
{
    std::erase(names, name);
    return names;
}

// One row for each point at which start-up can stop, in the order of the sequence. Missing docking
// stops it before even the pump is registered, an incomplete API right after that. In the other
// rows the refused registration was still asked for, so it ends the expected list.
INSTANTIATE_TEST_SUITE_P(
    EachStep, PluginHostStop,
    ::testing::Values(
        Stop{"no_docking", [](SimReaper& s) { s.withhold("DockWindowAddEx"); }, "", {}},
        Stop{"incomplete_api", [](SimReaper& s) { s.withhold("Undo_EndBlock2"); },
             "required read-only REAPER API is incomplete", pumpRegistration},
        Stop{"undo_hook_refused", [](SimReaper& s) { s.refuse("Register", "projectconfig"); },
             "project-config undo extension registration failed", until("projectconfig")},
        Stop{"main_action_refused", [](SimReaper& s) { s.refuse("Register", "TVRN_JUCE_DOCK_SPIKE"); }, "",
             until("command_id TVRN_JUCE_DOCK_SPIKE")},
        // The other actions' records are refused too, and ignored; the main action's stops start-up.
        Stop{"accelerator_records_refused", [](SimReaper& s) { s.refuse("Register", "gaccel"); }, "",
             until("gaccel Toggle Tavrin Window")},
        Stop{"action_hook_refused", [](SimReaper& s) { s.refuse("Register", "hookcommand2"); }, "",
             until("hookcommand2")},
        Stop{"command_hook_refused", [](SimReaper& s) { s.refuse("Register", "hookcommand"); }, "",
             until("hookcommand")},
        Stop{"toggle_refused", [](SimReaper& s) { s.refuse("Register", "toggleaction"); }, "",
             until("toggleaction")},
        Stop{"exit_hook_refused", [](SimReaper& s) { s.refuse("Register", "atexit"); }, "", until("atexit")},
        Stop{"no_key_hook_at_all",
             [](SimReaper& s)
             {
                 // Both names are refused because refusing the front position alone only leads to
                 // the fallback. Here the fallback, plain "accelerator", is asked for as well and
                 // its refusal ends start-up.
                 s.refuse("Register", "<accelerator");
                 s.refuse("Register", "accelerator");
             },
             "keyboard hook could not be registered at the front of the queue; falling back to the end",
             until("<accelerator") + Lines{"accelerator"}}),
    [](const ::testing::TestParamInfo<Stop>& param) { return std::string(param.param.what); });

TEST_F(PluginHostTest, AKeyHookRefusedAtTheFrontGoesToTheEndOfTheQueue)
{
    sim.refuse("Register", "<accelerator");
    ASSERT_EQ(load(), 1);
    EXPECT_NE(
        console().find("[TVRN] keyboard hook could not be registered at the front of the queue; falling "
                       "back to the end\n"),
        std::string::npos);
    // The fallback put the hook in the queue once, and start-up still answered 1.
    EXPECT_EQ(sim.registrations().keyQueue().size(), 1u);
    sim.registrations().clearLog();
    pluginEntry(nullptr, nullptr);
    EXPECT_EQ(sim.registrations().activeCount(), 0) << "withdrawn as -accelerator from the end too";
}

TEST_F(PluginHostTest, ARefusedMenuHookStillStartsWithEveryAction)
{
    sim.refuse("Register", "hookcustommenu");
    ASSERT_EQ(load(), 1);
    EXPECT_NE(
        console().find("[TVRN] Extensions menu hook was refused; the action is in the action list only\n"),
        std::string::npos);
    // The refused hook was still asked for, at its usual place at the end, and nothing was
    // registered after it.
    EXPECT_EQ(registrations(), without(startUpRegistrations, "hookcustommenu") + Lines{"hookcustommenu"});
    for (const auto& name : actionNames)
        EXPECT_NE(sim.registrations().commandId(name), 0) << name;
}

TEST_F(PluginHostTest, ARefusedActionOtherThanTheMainOneIsSkipped)
{
    sim.refuse("Register", "TVRN_TOGGLE_CAPTURE_ARM");
    ASSERT_EQ(load(), 1);
    // The id stays 0 for the refused action. Its command id was still asked for, but no
    // accelerator record follows, as the list below expects.
    EXPECT_EQ(state().armCommandId, 0);
    Lines expected = without(startUpRegistrations, "gaccel Tavrin: Arm/Disarm Live Capture");
    EXPECT_EQ(registrations(), expected);
    sim.registrations().clearLog();
    pluginEntry(nullptr, nullptr);
    // Shutdown must skip the record that was never registered and withdraw the others in their
    // usual order.
    EXPECT_EQ(withdrawals(), without(shutdownWithdrawals, "-gaccel Tavrin: Arm/Disarm Live Capture"));
}

TEST_F(PluginHostTest, REAPERsExitHookOnlyLogs)
{
    ASSERT_EQ(load(), 1);
    sim.registrations().clearLog();
    // Calls the registered hooks directly, as REAPER does when it exits.
    for (auto* hook : sim.registrations().active("atexit"))
        reinterpret_cast<AtExitFunc>(hook)();
    EXPECT_NE(console().find("[TVRN] REAPER exit\n"), std::string::npos);
    // The hook withdraws nothing and the sequencer still exists after it. The actual shutdown is
    // left to the null record, which the destructor sends here.
    EXPECT_TRUE(sim.registrations().log().empty());
    EXPECT_NE(syncSequencer(), nullptr);
}
} // namespace
} // namespace tvrn::host
