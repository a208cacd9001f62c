// The grandMA3 Sync window's jobs against the fake Tavrin app and console, each question answered
// through the dialog seam: the show-link question after a push, the continuation, Console -> REAPER in
// each shape of the console's listing, the More menu, and a hung credential store.

#include "../SyncPanelFixture.h"
#include "ScriptedAnswers.h"
#include "fakes/Reply.h"
#include "support/MessageLoop.h"
#include "sync/ConsoleDiscovery.h"
#include "sync/CredentialStore.h"
#include "ui/DialogRunner.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tvrn::ui
{
namespace
{
using Texts = std::vector<std::string>;
using dialogs::ChoiceQuestion;

// Walks the tree depth first and appends each toggle before its own children. The resulting order
// is what the row numbers of importDialog index.
void collectToggles(juce::Component& component, std::vector<juce::ToggleButton*>& found)
{
    for (auto* child : component.getChildren())
    {
        if (auto* toggle = dynamic_cast<juce::ToggleButton*>(child))
            found.push_back(toggle);
        collectToggles(*child, found);
    }
}

// Ticks the rows of the import dialog and confirms or cancels it.
Answers::Modal importDialog(std::vector<int> tick, int result)
{
    // Captures by value, since the answer runs when the dialog opens, long after the arguments of
    // importDialog are gone.
    return [tick, result](juce::Component& box)
    {
        std::vector<juce::ToggleButton*> toggles;
        collectToggles(box, toggles);
        // Rows count toggles from zero, linked timecodes included. A row past the last toggle is
        // skipped silently, so a wrong number shows up later as a missing import and not as a
        // failure here.
        for (int row : tick)
            if (row < static_cast<int>(toggles.size()))
                toggles[static_cast<std::size_t>(row)]->setToggleState(true, juce::dontSendNotification);
        return result;
    };
}

// A credential store whose reads wait until the test lets them go.
class HungStore final : public sync::CredentialStore
{
public:
    std::string name() const override { return "a hung store"; }
    Result read(const std::string&) override
    {
        std::unique_lock<std::mutex> held(mutex);
        // The predicate guards against spurious wakeups and lets a read that starts after
        // release() pass straight through. Every read then reports a missing key.
        released.wait(held, [this] { return free; });
        return {Status::missing, {}, {}};
    }
    Result write(const std::string&, const std::string&) override { return {Status::ok, {}, {}}; }
    Result clear(const std::string&) override { return {Status::ok, {}, {}}; }
    // Frees the readers for good: the flag is never set back. It changes under the mutex so that a
    // reader between checking it and going to sleep cannot miss the notification.
    void release()
    {
        {
            const std::lock_guard<std::mutex> held(mutex);
            free = true;
        }
        released.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable released;
    // Guarded by mutex.
    bool free = false;
};

class Gma3SyncJobsTest : public SyncPanelFixture
{
protected:
    // The project, its show link and the stored console are in place before open(), so the window
    // starts out linked. Tests that need another starting state close it and open it again.
    void SetUp() override
    {
        SyncPanelFixture::SetUp();
        main = build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1, "G-SEQ");
        build.cue(main, 1.0, 1, "One");
        linkProject("SHOW-1");
        storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
        open();
    }

    // Serves the message thread until the worker is idle and the result line starts with the text,
    // then runs what the completion posted.
    void awaitResult(const juce::String& start)
    {
        // Both conditions are needed: the line may still hold an earlier text while a job runs,
        // and the worker may be idle before its completion has reached the message thread. A
        // timeout is reported without ending the test.
        EXPECT_TRUE(testing::runMessageLoopUntil(
            [&] { return !sequencer.isBusy() && text("statusLine").startsWith(start); }, 30000))
            << "result line: " << text("statusLine");
        testing::drainMessageLoop();
    }

    // The app's requests of these types, in order.
    Texts requestsAmong(const std::set<std::string>& types) const
    {
        // Keeps order and repeats, so a push, a bind and a second push stay visible as three
        // entries.
        Texts seen;
        for (const auto& type : requestTypes())
            if (types.count(type) != 0)
                seen.push_back(type);
        return seen;
    }

    // As a member it is constructed before SetUp runs, so it is already there when the window
    // opens.
    Answers answers;
    sim::SimTrack* main = nullptr;
};

TEST_F(Gma3SyncJobsTest, APushWithAnotherShowLoadedLinksThenPushesWhenTheUserSaysYes)
{
    // The first push is refused with this error, which is what raises the show-link question.
    answer("reaper.pushSnapshot", R"({"error": "show-mismatch"})");
    answers.choose(
        [this](const ChoiceQuestion& question)
        {
            EXPECT_EQ(question.title, "Different Show Loaded");
            EXPECT_EQ(question.buttons, (std::vector<juce::String>{"Yes", "No"}));
            EXPECT_TRUE(text("statusLine").startsWith("REAPER -> Console: the console has a different show"));
            EXPECT_EQ(colour("statusLine"), theme::error);
            // The replies are swapped while the question is open, between the two pushes: the
            // first has already met the mismatch, and the one that follows the bind succeeds.
            answer("reaper.pushSnapshot", "{}");
            answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": "SHOW-2"})");
            // The index of the pressed button, here Yes.
            return 0;
        });
    click("push");
    // The completion needs the message loop, which has not run since the click, so the running
    // text can be checked without a race.
    EXPECT_EQ(text("statusLine"), "Running: REAPER -> Console");
    awaitResult("REAPER -> Console: pushed");
    EXPECT_EQ(requestsAmong({"reaper.pushSnapshot", "reaper.autoSyncBind"}),
              (Texts{"reaper.pushSnapshot", "reaper.autoSyncBind", "reaper.pushSnapshot"}));
    // The project was linked to SHOW-1; the new link is the GUID from the bind reply.
    EXPECT_EQ(showLink(), "SHOW-2");
    EXPECT_EQ(answers.asked.size(), 1u);
}

TEST_F(Gma3SyncJobsTest, NoToTheShowLinkQuestionChangesNothing)
{
    answer("reaper.pushSnapshot", R"({"error": "show-mismatch"})");
    bool ran = false;
    panel->afterCleanSync([&] { ran = true; });
    // Index 1 is No.
    answers.choose(1);
    // The push button drops any continuation; this push keeps it, as held questions do.
    panel->answerHeldQuestions();
    panel->afterCleanSync([&] { ran = true; });
    awaitResult("REAPER -> Console: the console has a different show");
    EXPECT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(requestsAmong({"reaper.pushSnapshot", "reaper.autoSyncBind"}), Texts{"reaper.pushSnapshot"});
    EXPECT_EQ(showLink(), "SHOW-1");
    EXPECT_FALSE(ran);
    answer("reaper.pushSnapshot", "{}");
    // A clean push would run a continuation that was still waiting, so this second one proves that
    // the slot was emptied and not merely passed over.
    panel->runSync("Again", [this](const std::atomic<bool>& cancel)
                   { return operations().push(cancel, nullptr, {}, false, nullptr); });
    awaitResult("Again: pushed");
    EXPECT_FALSE(ran) << "declining dropped the continuation";
}

TEST_F(Gma3SyncJobsTest, TheContinuationRunsOnceAfterACleanOutcomeAndNeverAfterAFailedOrHeldOne)
{
    struct Case
    {
        const char* name;
        const char* pushReply;
        int runs;
    };
    // The last column is how often the continuation may run: once after a clean push, not at all
    // after a refusal or a push held for confirmation.
    const Case cases[] = {
        {"clean", "{}", 1},
        {"failed", R"({"error": "not-allowed"})", 0},
        {"held", R"({"heldForConfirmation": true})", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        answer("reaper.pushSnapshot", c.pushReply);
        // The continuation holds a reference to this variable, which lives for one round of the
        // loop.
        int runs = 0;
        panel->afterCleanSync([&] { ++runs; });
        panel->runSync("Push", [this](const std::atomic<bool>& cancel)
                       { return operations().push(cancel, nullptr, {}, false, nullptr); });
        // Matches any outcome, because the three cases end in different texts.
        awaitResult("Push: ");
        EXPECT_EQ(runs, c.runs);
        // The second push is clean in every case, so a continuation left over from the first would
        // raise the count now.
        answer("reaper.pushSnapshot", "{}");
        panel->runSync("Push", [this](const std::atomic<bool>& cancel)
                       { return operations().push(cancel, nullptr, {}, false, nullptr); });
        awaitResult("Push: pushed");
        EXPECT_EQ(runs, c.runs) << "the slot is empty afterwards";
    }
}

// One cue list of a console timecode the project does not have.
constexpr const char* importPlan = R"({"gma3ShowGUID": "SHOW-1", "reaperImport": {"tracks": [{"type": 1,
    "name": "Act", "gma3TimecodeGUID": "{TC2}", "gma3TimecodeNumber": 2, "gma3TimecodeName": "Act 2",
    "gma3SequenceGUID": "G-Act", "sequenceNumber": 4, "items": [{"position": 1, "cueNumber": 1, "name": "Go"},
    {"position": 4, "cueNumber": 2, "name": "Out"}]}]}})";

TEST_F(Gma3SyncJobsTest, ConsoleToReaperAsksOnlyAboutTimecodesItCanImport)
{
    // Three kinds of listing entry: already linked with nothing to import, importable with both of
    // its tracks, and one without tracks. The cases below combine them.
    const auto linked = R"({"key": "guid:{TC1}", "linked": true, "name": "Show", "trackCount": 1,
                            "presentCount": 1, "importableCount": 0})";
    const auto importable =
        R"({"key": "guid:{TC2}", "name": "Act 2", "trackCount": 2, "importableCount": 2})";
    const auto empty = R"({"key": "guid:{TC3}", "name": "Empty", "trackCount": 0, "importableCount": 0})";
    struct Case
    {
        const char* name;
        std::string listing;
        // The answers to queue; their number is also the number of dialogs the case must open.
        std::vector<Answers::Modal> dialogs;
        Texts requests;
        juce::String result;
        bool ok;
    };
    // Row 1 in the ticked case is the second toggle, the importable timecode, as the linked one
    // takes row 0. Ticking nothing has two outcomes: with a linked timecode in the listing the
    // pull still goes ahead, and without one the whole action counts as cancelled.
    const Case cases[] = {
        {"all linked",
         std::string("[") + linked + "]",
         {},
         {"reaper.snapshot"},
         "Console -> REAPER...: ",
         true},
        {"one importable, ticked",
         std::string("[") + linked + "," + importable + "]",
         {importDialog({1}, 1)},
         {"reaper.snapshot", "reaper.timecodeImportPlan"},
         "Console -> REAPER...: ",
         true},
        {"cancelled",
         std::string("[") + importable + "]",
         {importDialog({}, 0)},
         {},
         "Cancelled - nothing was changed.",
         true},
        {"nothing ticked",
         std::string("[") + importable + "]",
         {importDialog({}, 1)},
         {},
         "Cancelled - nothing was changed.",
         true},
        {"nothing to bring",
         std::string("[") + empty + "]",
         {},
         {},
         "The console has no timecode with tracks to bring into this project.",
         true},
        {"nothing ticked while linked",
         std::string("[") + linked + "," + importable + "]",
         {importDialog({}, 1)},
         {"reaper.snapshot"},
         "Console -> REAPER...: ",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        answer("reaper.timecodeImportList", R"({"timecodes": )" + c.listing + "}");
        answer("reaper.timecodeImportPlan", importPlan);
        for (const auto& dialog : c.dialogs)
            answers.modal(dialog);
        // Requests and dialogs pile up over the cases, so each case is measured from the counts
        // taken here.
        const auto before = requestTypes().size();
        const auto runsBefore = answers.runs.size();
        click("pull");
        // The listing's result, then what its follow-up shows or starts.
        const auto settled = [&]
        {
            // Three passing states do not count as settled: a busy worker, a running text, and the
            // listing's own result, which stands until its follow-up replaces it.
            const auto line = text("statusLine");
            return !sequencer.isBusy() && !line.startsWith("Running: ") &&
                   !line.endsWith("timecodes on the console");
        };
        // Draining after the first wait can run a posted follow-up that starts another job; the
        // second round waits for that one.
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(testing::runMessageLoopUntil(settled, 30000)) << text("statusLine");
            testing::drainMessageLoop();
        }
        EXPECT_TRUE(text("statusLine").startsWith(c.result)) << text("statusLine");
        auto types = requestTypes();
        types.erase(types.begin(), types.begin() + static_cast<long>(before));
        Texts asked;
        // The listing request is sent in every case and says nothing about the choice made, so
        // just the pull and the import plan are compared.
        for (const auto& type : types)
            if (type == "reaper.snapshot" || type == "reaper.timecodeImportPlan")
                asked.push_back(type);
        EXPECT_EQ(asked, c.requests);
        EXPECT_EQ(answers.runs.size() - runsBefore, c.dialogs.size());
        // Cancelling and finding nothing to bring are not errors and keep the muted colour.
        EXPECT_EQ(colour("statusLine"), c.ok ? theme::mutedText : theme::error);
        // Two expected requests mean that the import ran as well. The numbers come from
        // importPlan: one track holding two items, in a timecode {TC2} that the project lacks.
        if (c.requests.size() == 2)
        {
            EXPECT_TRUE(
                text("statusLine").endsWith("; imported: added 1 tracks with 2 items, 1 new timecodes"))
                << "the pull's message, then the import's: " << text("statusLine");
        }
    }
}

TEST_F(Gma3SyncJobsTest, AnImportFailingAfterThePullShowsBothMessagesInTheErrorColour)
{
    answer(
        "reaper.timecodeImportList",
        R"({"timecodes": [{"key": "guid:{TC2}", "name": "Act 2", "trackCount": 2, "importableCount": 2}]})");
    // The pull succeeds and the import after it is refused.
    answer("reaper.timecodeImportPlan", R"({"error": "not-allowed"})");
    // The importable timecode is the sole entry here, so it is row 0.
    answers.modal(importDialog({0}, 1));
    click("pull");
    // The separator appears once the import's message has been joined to the pull's, so the wait
    // cannot end between the two jobs.
    ASSERT_TRUE(testing::runMessageLoopUntil(
        [&] { return !sequencer.isBusy() && text("statusLine").contains("; "); }, 30000))
        << text("statusLine");
    // One failing part is enough to colour the whole line, although the pull's message still comes
    // first.
    EXPECT_EQ(colour("statusLine"), theme::error);
    EXPECT_TRUE(text("statusLine").startsWith("Console -> REAPER...: ")) << text("statusLine");
}

TEST_F(Gma3SyncJobsTest, AFailedListingEndsThePullAndDropsTheContinuation)
{
    // An empty list is a failure, unlike a list whose timecodes have no tracks, which ends in a
    // plain message.
    answer("reaper.timecodeImportList", R"({"timecodes": []})");
    bool ran = false;
    panel->afterCleanSync([&] { ran = true; });
    panel->pullFromConsole();
    awaitResult("Console -> REAPER...: the console reports no timecodes");
    EXPECT_EQ(colour("statusLine"), theme::error);
    EXPECT_TRUE(answers.runs.empty());
    answer("reaper.pushSnapshot", "{}");
    // The clean push would run the continuation if the failed listing had left it in place.
    panel->runSync("Push", [this](const std::atomic<bool>& cancel)
                   { return operations().push(cancel, nullptr, {}, false, nullptr); });
    awaitResult("Push: pushed");
    EXPECT_FALSE(ran);
}

TEST_F(Gma3SyncJobsTest, ClosingTheWindowWhileTheListingRunsOpensNoDialogAfterwards)
{
    // The reply is held back until app.release(), which keeps the listing in flight while the
    // window closes. It names an importable timecode, so an open window would have asked about it.
    app.script("reaper.timecodeImportList",
               fakes::Reply::json(
                   fakes::jsonObject(
                       {{"payload", sync::parsed(R"({"timecodes": [{"key": "guid:{TC2}", "name": "Act 2",
                                                                      "trackCount": 2, "importableCount": 2}]})")}}))
                   .heldUntilRelease());
    click("pull");
    // Waits until the request has reached the app; closing earlier might end the test before the
    // listing had begun.
    ASSERT_TRUE(
        testing::runMessageLoopUntil([&] { return !requestsOf("reaper.timecodeImportList").empty(); }));
    close();
    app.release();
    // The sequencer outlives the window, so the job still finishes and posts its completion.
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
    testing::drainMessageLoop();
    // The second drain catches messages posted by callbacks that ran in the first.
    testing::drainMessageLoop();
    EXPECT_TRUE(answers.runs.empty());
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(Gma3SyncJobsTest, TheMoreMenuEnablesLinkingAfterAnAnswerAndUnlinkingForALinkedProject)
{
    const auto enabled = [&]
    {
        std::map<int, bool> items;
        // The menu is kept in a variable because the iterator refers to it and must not outlive
        // it.
        const auto menu = panel->moreMenu();
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().itemID != 0)
                items[it.getItem().itemID] = it.getItem().isEnabled;
        return items;
    };
    console.stop();
    panel->requestProbe();
    ASSERT_TRUE(testing::runMessageLoopUntil(
        [&]
        {
            // Completed without ok is a probe that failed, as opposed to one still under way.
            const auto state = panel->consoleState();
            return state.completed && !state.ok;
        }));
    auto items = enabled();
    // Checked before the lookups below, since operator[] on the map would add a missing ID as
    // disabled and hide its absence.
    EXPECT_EQ(items.size(), 8u);
    EXPECT_FALSE(items[1]) << "link needs a successful answer";
    EXPECT_TRUE(items[2]);
    EXPECT_TRUE(items[3]);
    EXPECT_FALSE(items[8]);
    EXPECT_TRUE(items[4] && items[5] && items[6] && items[7]);

    linkProject("");
    // A second fake console takes over from the stopped one, and consolePort leads the next probe
    // to it.
    fakes::FakeConsolePlugin answering;
    consolePort = answering.port();
    // Item 6 starts a new probe, as the text that appears at once shows.
    panel->moreMenuChosen(6);
    EXPECT_EQ(text("statusLine"), "Checking...");
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return panel->consoleState().ok; }));
    items = enabled();
    EXPECT_TRUE(items[1]);
    EXPECT_FALSE(items[2]) << "unlinked";
    EXPECT_FALSE(items[3]);
    EXPECT_TRUE(items[8]);
}

TEST_F(Gma3SyncJobsTest, UnlinkSwitchesAutomaticSyncOffFirst)
{
    close();
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    // Reopened with the automatic sync driver, which the window from SetUp was opened without.
    open(true);
    driver->enable(false, false);
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return driver->status().enabled && !sequencer.isBusy(); }))
        << driver->status().state;
    // The panel's own copy of the status is checked next, so messages still waiting are delivered
    // first.
    testing::drainMessageLoop();
    ASSERT_TRUE(panel->automaticStatus().enabled);
    panel->moreMenuChosen(2);
    // No message loop runs after the menu choice, so the driver must have been switched off, and
    // the link removed, within that call.
    EXPECT_FALSE(driver->status().enabled);
    EXPECT_EQ(driver->status().state, "off");
    EXPECT_EQ(showLink(), "");
    EXPECT_EQ(text("statusLine"), "Unlink Project from Its Show");
    EXPECT_TRUE(text("projectLine").startsWith("Project: not linked yet"));
}

TEST_F(Gma3SyncJobsTest, AnUnlinkedProjectAsksHowToStartAndLaterKeepsAutomaticSyncOff)
{
    close();
    linkProject("");
    open(true);
    juce::String named;
    answers.modal(
        [&](juce::Component& box)
        {
            named = box.getName();
            // Zero is the answer for later: no first sync is started.
            return 0;
        });
    // The click just posts the question, so no dialog exists until the loop is drained.
    click("automatic");
    EXPECT_TRUE(answers.runs.empty()) << "asked after the click has been handled";
    testing::drainMessageLoop();
    EXPECT_EQ(named, "Start Synchronising");
    EXPECT_EQ(text("statusLine"), "Automatic sync stays off - the first sync did not finish.");
    EXPECT_FALSE(driver->status().enabled);
    // The click had ticked the button; postponing must take the tick back, so that it agrees with
    // the driver.
    EXPECT_FALSE(button("automatic").getToggleState());

    // Puts a known text on the line, shown with its first letter capitalised, so that any message
    // from the next call would be noticed.
    panel->showResult("kept", true, false);
    panel->askHowToStart(false);
    EXPECT_EQ(text("statusLine"), "Kept") << "later after Connect says nothing";
}

TEST_F(Gma3SyncJobsTest, StartingWithReaperToConsoleSwitchesAutomaticSyncOnAfterTheCleanPush)
{
    close();
    linkProject("SHOW-1");
    panel.reset();
    open(true);
    // The project is linked, but a first sync that is still pending makes the click ask how to
    // start instead of enabling at once.
    panel->setFirstSyncPending(true);
    answer("reaper.pushSnapshot", "{}");
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    // Result 1 starts REAPER to console, as the push request below confirms.
    answers.modal([](juce::Component&) { return 1; });
    click("automatic");
    testing::drainMessageLoop();
    ASSERT_EQ(answers.runs.size(), 1u);
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return driver->status().enabled; }, 30000))
        << text("statusLine") << " / " << driver->status().state;
    // The clean push clears the pending mark, so the question would not come up again.
    EXPECT_FALSE(firstSyncPending(api));
    // Order matters: the push comes first and automatic sync takes its baseline afterwards.
    EXPECT_EQ(requestsAmong({"reaper.pushSnapshot", "reaper.autoSyncReset"}),
              (Texts{"reaper.pushSnapshot", "reaper.autoSyncReset"}));
}

TEST_F(Gma3SyncJobsTest, ConnectingStoresTheConsoleLinksTheProjectAndAsksHowToStart)
{
    linkProject("");
    answer("reaper.autoSyncBind", R"({"status": "baseline", "gma3ShowGUID": "SHOW-2"})");
    // Later is chosen, so the project ends up linked with its first sync still pending.
    answers.modal([](juce::Component&) { return 0; });
    sync::DiscoveredConsole found{"127.0.0.1", 9766, "SHOW-2", "desk", "Tour", ""};
    panel->linkConsole(found);
    awaitResult("Connected - the project is linked to the console's show.");
    EXPECT_EQ(showLink(), "SHOW-2");
    EXPECT_TRUE(firstSyncPending(api));
    EXPECT_EQ(answers.runs, std::vector<juce::String>{"Start Synchronising"});
    const auto stored = preferences.getPersistentPreferenceValues("GMA3Sync");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->getProperty("controlHost", {}).toString(), "127.0.0.1");
    EXPECT_TRUE(static_cast<bool>(stored->getProperty("consoleChosen", {})));
    // The fallback is true, so a property that was never stored fails the check instead of passing
    // as false.
    EXPECT_FALSE(static_cast<bool>(stored->getProperty("disconnected", true)));

    // The same GUID in lower case with spaces around it must still count as the same show, so the
    // link is kept and no bind job starts.
    found.showGUID = " show-2 ";
    panel->linkConsole(found);
    EXPECT_EQ(text("statusLine"), "Console set. The project stays linked to its show.");
    EXPECT_FALSE(sequencer.isBusy()) << "no job for the same show";
}

TEST_F(Gma3SyncJobsTest, ThePairingKeyIsStoredRemovedAndSetAtTheConsole)
{
    const auto typing = [](const char* key)
    {
        // Types the key into the dialog and confirms it. The reference cast throws if the box is
        // not an alert window, so a wrong dialog fails the test.
        return [key](juce::Component& box)
        {
            dynamic_cast<juce::AlertWindow&>(box).getTextEditor("key")->setText(key);
            return 1;
        };
    };
    // Blanks alone are trimmed to an empty key, which means removal; in the next step the same
    // trimming turns " 4711 " into 4711.
    answers.modal(typing("  "));
    panel->askPairingKey();
    EXPECT_EQ(text("statusLine"), "Pairing key removed.");
    EXPECT_EQ(keys.key(), "");

    answers.modal(typing(" 4711 "));
    panel->askPairingKey();
    EXPECT_EQ(text("statusLine"), "Pairing key saved.");
    EXPECT_EQ(keys.key(), "4711");

    // Puts the fixture's key back in place of 4711 before the console is addressed.
    keys.setKey(pairingKey);
    answers.modal(typing("9999"));
    panel->setPairingKeyAtConsole();
    EXPECT_EQ(text("statusLine"), "New pairing key set at the console and saved.");
    EXPECT_EQ(console.key(), "9999");
    EXPECT_EQ(keys.key(), "9999");

    // The blanks and the exclamation mark are outside letters and digits, so the key is refused
    // and the stored 9999 stays.
    answers.modal(typing("not a key!"));
    panel->setPairingKeyAtConsole();
    EXPECT_EQ(text("statusLine"), "Invalid pairing key (1-32 letters or digits)");
    EXPECT_EQ(colour("statusLine"), theme::error);
    EXPECT_EQ(keys.key(), "9999");
}

TEST_F(Gma3SyncJobsTest, WithASilentConsoleAndAHungCredentialStoreTicksAndButtonsReturnAtOnce)
{
    close();
    // The status request never gets a reply, so neither the console nor the key store lets the
    // work finish.
    console.script("STATUS", fakes::Reply::never());
    HungStore hung;
    sync::PairingKeyStore hungKeys(preferences, hung);
    // The ports are copied as plain numbers, so the lambda in the source holds no reference to
    // this test's locals.
    const int appPort = app.port();
    const int silentPort = console.port();
    sync::EndpointSource source{hungKeys, [appPort, silentPort](sync::Gma3Endpoints& found)
                                {
                                    found.syncPort = appPort;
                                    found.controlPort = silentPort;
                                }};
    const auto start = std::chrono::steady_clock::now();
    // Built by hand because this panel needs the endpoint source with the hung store in place of
    // the fixture's own.
    panel = std::make_unique<Gma3SyncPanel>(api, &sequencer, nullptr, source, [] { return nullptr; });
    // With the timer stopped, the ticks below are the ones the test makes itself.
    panel->stopTimer();
    tick(30);
    click("push");
    const auto took = std::chrono::steady_clock::now() - start;
    // A key read on this thread would block until release(), which comes later, so a regression
    // here hangs the test rather than running slightly over the limit.
    EXPECT_LT(took, std::chrono::milliseconds(500));
    // The worker is still stuck, which is why the cancel button must be on offer.
    EXPECT_TRUE(sequencer.isBusy());
    EXPECT_TRUE(button("cancel").isVisible());
    // Must come before the wait, as the worker cannot become idle while its read is blocked.
    hung.release();
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
    testing::drainMessageLoop();
    // The panel belongs to the fixture but works with the store and keys declared in this test, so
    // it is closed before they are destroyed.
    close();
}
} // namespace
} // namespace tvrn::ui
