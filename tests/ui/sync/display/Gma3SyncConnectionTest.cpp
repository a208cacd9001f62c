// The grandMA3 Sync window's console connection, first sync, new console timecodes and show take-over
// against the fake app and console, each question answered through the dialog seam.

#include "../SyncPanelFixture.h"
#include "ScriptedAnswers.h"
#include "fakes/Reply.h"
#include "support/FormDriver.h"
#include "support/MessageLoop.h"
#include "sync/ConsoleDiscovery.h"
#include "ui/Theme.h"
#include "ui/sync/ConnectConsoleDialog.h"
#include "ui/sync/SyncDialogs.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace tvrn::ui
{
namespace
{
using Texts = std::vector<std::string>;

using testing::findIn;

// The show the fake console has loaded in these tests; the bind replies and the linked projects
// use the same GUID.
const std::string fakeShow = "B0A1C2D3-0000-4000-8000-000000000001";

class Gma3SyncConnectionTest : public SyncPanelFixture
{
protected:
    // Every test starts with one cue on a timecode track, a stored host that was never confirmed
    // as chosen, and an app that accepts the reset of automatic sync.
    void SetUp() override
    {
        SyncPanelFixture::SetUp();
        main = build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1, "G-SEQ");
        build.cue(main, 1.0, 1, "One");
        storeGlobal(R"({"controlHost": "127.0.0.1"})");
        answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    }

    void awaitResult(const juce::String& start)
    {
        // Both conditions are needed: the worker can be idle before its result has reached the
        // line, and the line alone does not show that the worker is free for the next step.
        EXPECT_TRUE(testing::runMessageLoopUntil(
            [&] { return !sequencer.isBusy() && text("statusLine").startsWith(start); }, 30000))
            << "result line: " << text("statusLine");
        // A result can be followed by a question or another message, which is delivered here and
        // not in the middle of the caller's next check.
        testing::drainMessageLoop();
    }

    // A console as the search would report it. Call it after open(), which fills in consolePort
    // when the test has not.
    sync::DiscoveredConsole fakeConsole(const std::string& guid = fakeShow) const
    {
        return {"127.0.0.1", consolePort, guid, "fake-console", "Fake show", "administrator"};
    }

    // The connect dialog: waits for its search and connects the first console it lists.
    Answers::Modal connectFirst()
    {
        return [](juce::Component& box)
        {
            auto* content = findIn<dialogs::ConnectContent>(box);
            EXPECT_NE(content, nullptr);
            // Ends the dialog as cancelled, so that a missing content fails the test without a
            // null access.
            if (content == nullptr)
                return 0;
            // The search reports through the message loop, so it has to be served before the list
            // can be used.
            EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !content->isScanning(); }, 10000));
            content->connect();
            // The modal result follows the content: 1 if a console was taken, 0 as for Cancel.
            return content->result() ? 1 : 0;
        };
    }

    // The first-sync question: Later, or its choice with the automatic tick as asked.
    Answers::Modal firstSync(int result, bool fromConsole = false, std::optional<bool> automatic = {})
    {
        // The arguments are captured by value, because the handler runs when the dialog opens,
        // long after this call has returned.
        return [this, result, fromConsole, automatic](juce::Component& box)
        {
            auto* choices = findIn<dialogs::StartSyncChoices>(box);
            EXPECT_NE(choices, nullptr);
            // Recorded before anything is changed, so that ticked holds what the dialog offered by
            // itself.
            if (choices != nullptr)
                ticked.push_back(choices->automatic());
            std::vector<juce::ToggleButton*> toggles;
            collect(box, toggles);
            if (fromConsole && toggles.size() >= 2)
            {
                toggles[0]->setToggleState(false, juce::dontSendNotification);
                toggles[1]->setToggleState(true, juce::dontSendNotification);
            }
            // The automatic tick is the last toggle in the box. Left unset, the argument keeps the
            // dialog's own preset.
            if (automatic && !toggles.empty())
                toggles.back()->setToggleState(*automatic, juce::dontSendNotification);
            return result;
        };
    }

    // Gathers the toggles depth first in child order. firstSync() picks them by position, so this
    // order matters.
    static void collect(juce::Component& component, std::vector<juce::ToggleButton*>& found)
    {
        for (auto* child : component.getChildren())
        {
            if (auto* toggle = dynamic_cast<juce::ToggleButton*>(child))
                found.push_back(toggle);
            collect(*child, found);
        }
    }

    // Counts only the probes, so other commands sent to the console do not disturb a comparison.
    std::size_t statusLines() const
    {
        std::size_t count = 0;
        for (const auto& line : console.lines())
            count += line == "STATUS" ? 1 : 0;
        return count;
    }

    // A missing section or key reads as false.
    bool globalFlag(const char* name)
    {
        const auto values = preferences.getPersistentPreferenceValues("GMA3Sync");
        return values && static_cast<bool>(values->getProperty(name, false));
    }

    std::string globalText(const char* name)
    {
        const auto values = preferences.getPersistentPreferenceValues("GMA3Sync");
        return values ? values->getProperty(name, "").toString().toStdString() : std::string();
    }

    // The app's requests of these types from the given one on, in order.
    Texts requestsAmong(const std::set<std::string>& types, std::size_t from = 0) const
    {
        // A test notes requestTypes().size() before an action and passes it as from, which leaves
        // out what earlier steps sent.
        Texts seen;
        const auto all = requestTypes();
        for (std::size_t i = from; i < all.size(); ++i)
            if (types.count(all[i]) != 0)
                seen.push_back(all[i]);
        return seen;
    }

    Answers answers;
    // One entry for each first-sync question shown, in order.
    std::vector<bool> ticked;
    sim::SimTrack* main = nullptr;
};

// Follows the whole path from the button: search, connect, bind the project to the show, then the
// question how to start. Answering Later keeps the link but leaves the first sync pending.
TEST_F(Gma3SyncConnectionTest, ConnectLinksTheProjectAndLaterAfterConnectSaysNothing)
{
    open();
    // No interfaces to scan, so the search stays on this computer whatever networks the test
    // machine has.
    panel->setInterfaceSource([] { return std::vector<NetworkInterface>{}; });
    answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": ")" + fakeShow + "\"}");
    // Handlers are used in the order the dialogs open: first the connect dialog, then the
    // first-sync question, where 0 means Later.
    answers.modal(connectFirst()).modal(firstSync(0));
    click("connect");
    awaitResult("Connected - the project is linked to the console's show.");
    testing::drainMessageLoop();
    EXPECT_EQ(answers.runs, (std::vector<juce::String>{"Connect Console", "Start Synchronising"}));
    EXPECT_EQ(ticked, std::vector<bool>{false});
    EXPECT_EQ(text("statusLine"), "Connected - the project is linked to the console's show.")
        << "Later after Connect adds no message";
    EXPECT_EQ(requestsAmong({"reaper.autoSyncBind"}), Texts{"reaper.autoSyncBind"});
    EXPECT_EQ(showLink(), fakeShow);
    EXPECT_TRUE(firstSyncPending(api));
    EXPECT_EQ(globalText("controlHost"), "127.0.0.1");
    EXPECT_TRUE(globalFlag("consoleChosen"));
}

TEST_F(Gma3SyncConnectionTest, ACancelledSearchChangesNothing)
{
    open();
    panel->setInterfaceSource([] { return std::vector<NetworkInterface>{}; });
    // Returns at once without touching the content, as if the user had closed the dialog.
    answers.modal([](juce::Component&) { return 0; });
    const auto before = text("statusLine");
    panel->findConsoles();
    EXPECT_EQ(text("statusLine"), before);
    EXPECT_FALSE(globalFlag("consoleChosen"));
    EXPECT_FALSE(sequencer.isBusy());
}

// Four interfaces go in and three come out, because the one with a 31-bit prefix is not offered.
// The entry for this computer alone comes last.
TEST_F(Gma3SyncConnectionTest, TheSearchOffersTheScannableInterfacesAndPreselectsTheStoredHostsLast)
{
    storeGlobal(R"({"controlHost": "127.0.1.9"})");
    open();
    panel->setInterfaceSource(
        []
        {
            return std::vector<NetworkInterface>{{"a", "127.0.1.5", "", 24},
                                                 {"p2p", "127.0.2.1", "", 31},
                                                 {"b", "127.0.0.5", "", 25},
                                                 {"c", "127.0.1.7", "", 25}};
        });
    juce::StringArray items;
    int selected = 0;
    answers.modal(
        [&](juce::Component& box)
        {
            if (auto* content = findIn<dialogs::ConnectContent>(box))
            {
                auto& network = content->networkBox();
                for (int i = 0; i < network.getNumItems(); ++i)
                    items.add(network.getItemText(i));
                // Ids count from 1 here. The stored host lies in the subnets of both a and c, and
                // c is the third entry, so 3 is expected and not 1.
                selected = network.getSelectedId();
            }
            return 0;
        });
    panel->findConsoles();
    EXPECT_EQ(items, juce::StringArray({"127.0.1.5/24  (a)", "127.0.0.5/25  (b)", "127.0.1.7/25  (c)",
                                        "This computer only"}));
    EXPECT_EQ(selected, 3) << "the last interface whose subnet holds 127.0.1.9";
}

// Connecting a console whose show matches the link needs no job. A different show, or none
// reported, raises a question: answer 0 binds the project anew, answer 1 keeps the old link.
TEST_F(Gma3SyncConnectionTest, TheSameShowInOtherCaseNeedsNoJobAndAnotherShowIsAskedAbout)
{
    struct Case
    {
        const char* name;
        std::string linked;
        std::string consoleGuid;
        // -1: no question expected; else the answer to "Different Show Loaded".
        int answer;
        bool binds;
        juce::String shown;
    };
    const Case cases[] = {
        {"same show, other case and spaces", "  b0a1c2d3-0000-4000-8000-000000000001 ", fakeShow, -1, false,
         "Console set. The project stays linked to its show."},
        {"another show, no", "OTHER-SHOW", fakeShow, 1, false, "Console set to 127.0.0.1"},
        {"no show reported, no", "OTHER-SHOW", "", 1, false, "Console set to 127.0.0.1"},
        {"another show, yes", "OTHER-SHOW", fakeShow, 0, true, "Connected - the project is linked"},
    };
    open();
    answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": ")" + fakeShow + "\"}");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each round starts disconnected, unchosen and on another host, so the three checks at its
        // end prove that this round changed them.
        storeGlobal(R"({"controlHost": "127.0.0.9", "disconnected": true, "consoleChosen": false})");
        linkProject(c.linked);
        answers.clear();
        if (c.answer >= 0)
            answers.choose(c.answer);
        // Queued for the question that follows a successful bind; the rounds without a bind leave
        // it unused and the next clear() drops it.
        answers.modal(firstSync(0));
        // The app's request list grows over all rounds, so the check works with the difference.
        const auto binds = requestsOf("reaper.autoSyncBind").size();
        panel->linkConsole(fakeConsole(c.consoleGuid));
        // Only a bind runs as a job; in the other rounds the line is set by the time linkConsole()
        // returns.
        if (c.binds)
            awaitResult(c.shown);
        EXPECT_TRUE(text("statusLine").startsWith(c.shown)) << text("statusLine");
        EXPECT_EQ(answers.asked.size(), c.answer >= 0 ? 1u : 0u);
        if (!answers.asked.empty())
        {
            EXPECT_EQ(answers.asked[0].title, "Different Show Loaded");
        }
        EXPECT_EQ(requestsOf("reaper.autoSyncBind").size() - binds, c.binds ? 1u : 0u);
        // Without a bind the link stays exactly as written, including the spaces and lower case of
        // the first row.
        EXPECT_EQ(showLink(), c.binds ? fakeShow : c.linked);
        EXPECT_EQ(globalText("controlHost"), "127.0.0.1") << "the console stays selected";
        EXPECT_FALSE(globalFlag("disconnected"));
        EXPECT_TRUE(globalFlag("consoleChosen"));
        testing::drainMessageLoop();
    }
}

TEST_F(Gma3SyncConnectionTest, AfterDisconnectNoStatusReachesTheConsoleUntilTheNextConnect)
{
    storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
    linkProject(fakeShow);
    open(true);
    ASSERT_TRUE(awaitAnswer("127.0.0.1"));
    tick();
    driver->enable(false, false);
    // Disconnecting is to be tested with automatic sync really running, so the switch-on job must
    // have finished.
    ASSERT_TRUE(
        testing::runMessageLoopUntil([&] { return driver->status().enabled && !sequencer.isBusy(); }, 30000));
    tick();
    ASSERT_EQ(button("connect").getButtonText(), "Disconnect");
    click("connect");
    EXPECT_FALSE(driver->status().enabled) << "automatic sync goes off first";
    EXPECT_TRUE(globalFlag("disconnected"));
    EXPECT_EQ(text("statusLine"), "Disconnected from the console. Nothing is sent until you connect again.");
    EXPECT_EQ(button("connect").getButtonText(), "Connect Console...");
    // Lets an exchange already under way reach the console before the probes are counted.
    testing::runMessageLoopUntil([] { return false; }, 300);
    const auto before = statusLines();
    tick(25);
    // Asks for a probe directly, since the disconnected state has to stop this path as well as the
    // ticks.
    panel->requestProbe();
    testing::runMessageLoopUntil([] { return false; }, 300);
    EXPECT_EQ(statusLines(), before);
    EXPECT_EQ(globalText("controlHost"), "127.0.0.1");
    EXPECT_EQ(showLink(), fakeShow) << "the link stays";

    panel->selectConsole(fakeConsole());
    // The new probe comes from selecting the console alone; no tick is made here.
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return statusLines() > before; }, 10000));
    EXPECT_FALSE(globalFlag("disconnected"));
}

TEST_F(Gma3SyncConnectionTest, TheAutomaticToggleStartsAtOnceOrAsksHowToStartFirst)
{
    open(true);
    // Unlinked: the first-sync question with the automatic tick set; Later keeps it off.
    answers.modal(firstSync(0));
    click("automatic");
    EXPECT_FALSE(button("automatic").getToggleState()) << "the tick shows automatic sync's real state";
    testing::drainMessageLoop();
    // Opened from the toggle, the question has its automatic tick set; after Connect it is offered
    // unset.
    EXPECT_EQ(ticked, std::vector<bool>{true});
    EXPECT_EQ(text("statusLine"), "Automatic sync stays off - the first sync did not finish.");
    EXPECT_FALSE(driver->status().enabled);

    // Linked and not pending: on at once, no question.
    linkProject(fakeShow);
    // With no handler left, an unexpected question would show up in the empty runs list checked
    // below.
    answers.clear();
    click("automatic");
    EXPECT_TRUE(answers.runs.empty());
    ASSERT_TRUE(
        testing::runMessageLoopUntil([&] { return driver->status().enabled && !sequencer.isBusy(); }, 30000));
    testing::drainMessageLoop();
    click("automatic");
    EXPECT_FALSE(driver->status().enabled) << "unticking switches it off";
}

// Automatic sync may start only when the first sync ended without an error or an open question. A
// failed push sends nothing more; a held push is confirmed, repeated and only then followed by the
// reset.
TEST_F(Gma3SyncConnectionTest, AFirstSyncSwitchesAutomaticSyncOnOnlyAfterACleanFollowUp)
{
    linkProject(fakeShow);
    open(true);
    panel->setFirstSyncPending(true);
    struct Case
    {
        const char* name;
        std::string pushReply;
        bool enabled;
    };
    // The failed row has to come first: the check inside the question looks at the whole request
    // list and expects no reset so far.
    const Case cases[] = {
        {"failed", R"({"error": "not-allowed"})", false},
        {"held, then clean", R"({"heldForConfirmation": true, "pendingConfirmations": [{"kind": "delete-cue",
            "key": "dc", "text": "cue 1"}]})",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        answer("reaper.pushSnapshot", c.pushReply);
        answers.clear();
        // Answers with the preset direction and the automatic tick set, so only the outcome of the
        // push decides whether it goes on.
        answers.modal(firstSync(1, false, true));
        answers.choose(
            [this](const ChoiceQuestion& question)
            {
                EXPECT_EQ(question.title, "Cues Deleted in REAPER");
                EXPECT_EQ(requestsAmong({"reaper.autoSyncReset"}), Texts{}) << "not before the follow-up";
                // Replaces the held reply before the question returns, so that the repeated push
                // comes back clean.
                answer("reaper.pushSnapshot", "{}");
                return 0;
            });
        const auto start = requestTypes().size();
        panel->askHowToStart(false);
        const Texts expected =
            c.enabled ? Texts{"reaper.pushSnapshot", "reaper.pushSnapshot", "reaper.autoSyncReset"}
                      : Texts{"reaper.pushSnapshot"};
        // Waits for the number of requests first; the exact order is compared afterwards, which
        // gives a readable failure.
        EXPECT_TRUE(testing::runMessageLoopUntil(
            [&]
            {
                return !sequencer.isBusy() &&
                       requestsAmong({"reaper.pushSnapshot", "reaper.autoSyncReset"}, start).size() ==
                           expected.size();
            },
            30000));
        testing::drainMessageLoop();
        EXPECT_EQ(requestsAmong({"reaper.pushSnapshot", "reaper.autoSyncReset"}, start), expected);
        // The pending mark is cleared only together with a successful start.
        EXPECT_EQ(firstSyncPending(api), !c.enabled);
        // Switched off again, so that no round inherits a running driver.
        driver->disable();
    }
}

// Checks the wording of the offer. A timecode without a number is listed by name alone, and shared
// sequences add both the names of the other timecodes and the paragraph explaining them.
TEST_F(Gma3SyncConnectionTest, NewConsoleTimecodesAreOfferedWithTheirSharedSequences)
{
    open();
    sync::ImportableTimecode first;
    first.key = "guid:{A}";
    first.name = "Opening";
    first.number = 2.5;
    first.importableCount = 3;
    sync::ImportableTimecode second;
    second.key = "guid:{B}";
    second.name = "Finale";
    second.importableCount = 1;
    second.sharedCount = 2;
    second.sharedWith = {"Act 1", "Act 2"};
    // Button 1 is Not Now, so the worker must stay idle afterwards.
    answers.choose(1);
    panel->offerNewTimecodes({first, second});
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].title, "New Timecode on the Console");
    EXPECT_EQ(answers.asked[0].buttons, (std::vector<juce::String>{"Import", "Not Now"}));
    EXPECT_EQ(
        answers.asked[0].message,
        "The console has timecodes this project does not have yet:\n"
        "- 2.5 \"Opening\": 3 tracks to import\n"
        "- \"Finale\": 1 tracks to import, 2 of them with sequences already in \"Act 1\", \"Act 2\"\n\n"
        "A sequence that runs in two timecodes gets a track in each, with that timecode's times. Cue names, "
        "numbers and fades exist once on the console, so a change to them on one track is made on the other "
        "as well.\n\nImport into REAPER now? You can also do it later with Console -> REAPER.");
    EXPECT_FALSE(sequencer.isBusy()) << "Not Now imports nothing";

    answers.clear();
    answers.choose(1);
    // A single timecode gets the singular opening, and without shared sequences the question
    // follows the list directly.
    panel->offerNewTimecodes({first});
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_TRUE(answers.asked[0].message.startsWith("The console has a timecode this project does not have "
                                                    "yet:\n- 2.5 \"Opening\": 3 tracks to import\n\n"
                                                    "Import into REAPER now?"));
    answers.clear();
    // An empty list must not open a dialog at all.
    panel->offerNewTimecodes({});
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(Gma3SyncConnectionTest, AnImportWaitsForABusyWorkerEvery250MsAndIsRefusedAfter40Checks)
{
    open();
    std::vector<std::pair<int, std::function<void()>>> scheduled;
    // Calls are stored with their delay and run by hand, so the test covers the waiting without
    // spending the time.
    panel->setScheduler([&](int delayMs, std::function<void()> call)
                        { scheduled.emplace_back(delayMs, std::move(call)); });
    std::mutex mutex;
    std::condition_variable released;
    bool free = false;
    const auto hold = [&]
    {
        // Set without the mutex, which is fine only because release() has waited for the previous
        // job and the next has not started.
        free = false;
        ASSERT_TRUE(sequencer.start(
            "Automatic sync",
            [&](const std::atomic<bool>&)
            {
                std::unique_lock<std::mutex> held(mutex);
                // The predicate covers a release that comes before the job gets this far; a
                // notification alone would then be missed.
                released.wait(held, [&] { return free; });
                return sync::SyncOutcome{true, "done"};
            },
            [](const std::string&, sync::SyncOutcome) {}));
    };
    const auto release = [&]
    {
        {
            // The lock is dropped before notifying, so the woken job can take the mutex at once.
            const std::lock_guard<std::mutex> held(mutex);
            free = true;
        }
        released.notify_all();
        ASSERT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 10000));
    };
    const auto runNext = [&]
    {
        // Taken out of the list before it runs, because the call may append the next check to the
        // same vector.
        auto next = std::move(scheduled.front().second);
        scheduled.erase(scheduled.begin());
        next();
    };

    // Freed after two checks: the import starts at the next one.
    answer("reaper.timecodeImportPlan", R"({"gma3ShowGUID": "SHOW-1"})");
    hold();
    // This call makes the first check itself and schedules the second. The one run below finds the
    // worker still busy and schedules a third, which is therefore the only entry left.
    panel->importNewTimecodes({"guid:{A}"}, 0);
    runNext();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled.front().first, 250);
    release();
    runNext();
    EXPECT_TRUE(scheduled.empty());
    EXPECT_EQ(text("statusLine"), "Running: Import new timecode");
    awaitResult("Import new timecode: ");

    // Never freed: started after the 40th check and refused.
    hold();
    panel->importNewTimecodes({"guid:{A}"}, 0);
    // Starts at 1 for the check made by the call above.
    int checks = 1;
    while (!scheduled.empty())
    {
        runNext();
        ++checks;
    }
    // The direct call and 39 scheduled ones each schedule another, which makes 40 scheduled runs
    // and 41 in all. The last one starts the import regardless and is refused. At 250 ms each that
    // is a wait of 10 seconds.
    EXPECT_EQ(checks, 41);
    EXPECT_EQ(text("statusLine"), "Another synchronisation is still running.");
    // The held job uses the mutex and the flag of this test, so it must end before they go out of
    // scope.
    release();
}

// Taking over is done in two requests: the first asks for the rows, the second applies the chosen
// mode. The rows decide which buttons are offered, and no rows or a cancelled choice end it after
// the first request.
TEST_F(Gma3SyncConnectionTest, TakeOverListsTheRowsAndSendsTheChosenMode)
{
    linkProject("SHOW-1");
    open();
    struct Case
    {
        const char* name;
        std::string rows;
        // The 0-based answer and the mode it sends; empty: no second request.
        int answer;
        // The mode all needs a row that is not linked; with every row linked, only linked and
        // Cancel are offered.
        std::string mode;
        int buttons;
    };
    const Case cases[] = {
        {"no rows", R"({"rows": []})", 0, "", 1},
        {"every row linked",
         R"({"rows": [{"kind": "sequence", "number": 1, "name": "Main", "ownerName": "Other",
            "linked": true}]})",
         0, "linked", 2},
        {"one not linked, all", R"({"rows": [{"kind": "sequence", "number": 1, "name": "Main", "ownerName":
            "Other", "linked": true}, {"kind": "timecode", "number": 2, "name": "Act", "ownerName": "Other",
            "linked": false}]})",
         1, "all", 3},
        {"cancelled", R"({"rows": [{"kind": "sequence", "linked": false}]})", 2, "", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        answer("reaper.ownershipTakeover", c.rows);
        answers.clear();
        int buttons = 0;
        juce::String title;
        // Serves the rounds that list rows. The round without rows is shown as a plain choice and
        // handled by the other handler, so both are queued and both fill title and buttons.
        const auto record = [&](juce::Component& box)
        {
            title = box.getName();
            if (auto* window = dynamic_cast<juce::AlertWindow*>(&box))
                buttons = window->getNumButtons();
            // Modal results count from 1 while the table counts from 0, so answer 2 in the
            // cancelled row becomes 3, the last of three buttons.
            return c.answer + 1;
        };
        answers.modal(record);
        answers.choose(
            [&](const ChoiceQuestion& question)
            {
                title = question.title;
                buttons = static_cast<int>(question.buttons.size());
                EXPECT_EQ(question.message,
                          "Nothing in this show belongs to another REAPER project. This project is "
                          "already its owner.");
                return 0;
            });
        // Also the index of this round's first request, since earlier rounds stay in the list.
        const auto before = requestsOf("reaper.ownershipTakeover").size();
        panel->moreMenuChosen(3);
        awaitResult(c.mode.empty() ? "Make This Project the Show's Owner: "
                                   : "This project now owns what it uses in the show.");
        EXPECT_EQ(title, "Make This Project the Show's Owner");
        EXPECT_EQ(buttons, c.buttons);
        const auto sent = requestsOf("reaper.ownershipTakeover");
        ASSERT_EQ(sent.size() - before, c.mode.empty() ? 1u : 2u);
        // The listing request must not carry a mode, or the app would be told to apply before the
        // user has chosen.
        EXPECT_FALSE(sent[before].hasProperty("apply"));
        if (!c.mode.empty())
        {
            EXPECT_EQ(sent.back().getProperty("apply", {}).toString().toStdString(), c.mode);
        }
    }
}
} // namespace
} // namespace tvrn::ui
