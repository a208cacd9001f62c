// The grandMA3 Sync window's questions against the fake Tavrin app, each answered through the dialog
// seam: a held push group by group and the keys its follow-up push carries, automatic sync's
// conflicts with the row filter each Apply sends, the whole-side answers, and "REAPER Is Playing".

#include "../SyncPanelFixture.h"
#include "ScriptedAnswers.h"
#include "fakes/Reply.h"
#include "shared/JsonLine.h"
#include "support/FormDriver.h"
#include "support/MessageLoop.h"
#include "ui/Theme.h"
#include "ui/sync/ChoiceTable.h"
#include "ui/sync/DifferenceRow.h"

#include <gtest/gtest.h>

#include <set>

namespace tvrn::ui
{
namespace
{
using Texts = std::vector<std::string>;

using testing::findIn;

// One question as the user saw it.
struct Seen
{
    // For a table this is the name of the box, for a plain question its title, so both kinds
    // compare against the same expected text.
    juce::String title;
    // For a table this is the text of the ChoiceTable inside the box, and it stays empty when the
    // box holds none.
    juce::String message;
    // Stays 0 when the modal box is not an AlertWindow, so a wrong kind of box shows up as a wrong
    // count.
    int buttons = 0;
    bool table = false;
};

// A held push's item; empty texts are left out.
std::string item(const std::string& kind, const std::string& key, const std::string& more = {})
{
    // The text becomes "kind key", for example "delete-cue dc1", which the message tests look for
    // again. The extra members are spliced in as raw JSON after a comma, so they must be complete
    // name and value pairs without a leading comma.
    return R"({"kind": ")" + kind + R"(", "key": ")" + key + R"(", "text": ")" + kind + " " + key + "\"" +
           (more.empty() ? "" : ", " + more) + "}";
}

// Builds the reply that makes a push stop and ask. The items keep their order and none of them is
// escaped or checked here.
std::string held(const std::vector<std::string>& items)
{
    std::string list;
    for (const auto& one : items)
        list += (list.empty() ? "" : ", ") + one;
    return R"({"heldForConfirmation": true, "pendingConfirmations": [)" + list + "]}";
}

// The two forms in which an item carries table data: five separate cells, or rows whose text is
// joined with bars. An item with either form is expected to open a table, one with neither a plain
// question.
const std::string fiveCells = R"("cells": ["Show", "Main", "1", "at 1.0", "at 2.0"])";
const std::string oneRow = R"("rows": [["Show | Main | cue 1 | at 1.0 | at 2.0"]])";

// Adds a one-cue project and scripted answers to the panel fixture. A test opens the panel, sets
// the app's reply, queues the answers and only then clicks, because the questions are answered
// while the sync job runs.
class Gma3SyncQuestionsTest : public SyncPanelFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the lines below already use its builder and project.
        SyncPanelFixture::SetUp();
        main = build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1, "G-SEQ");
        first = build.cue(main, 1.0, 1, "One");
        // The same show id comes back as gma3ShowGUID in the snapshot replies further down, so the
        // project and the console count as the same show there.
        linkProject("SHOW-1");
        storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
    }

    // Waits for an idle sequencer and the expected start of the result line together, because the
    // line can still hold the text of the previous job. A time-out after 30 seconds is an EXPECT,
    // so the test goes on and its later checks report too.
    void awaitResult(const juce::String& start)
    {
        EXPECT_TRUE(testing::runMessageLoopUntil(
            [&] { return !sequencer.isBusy() && text("statusLine").startsWith(start); }, 30000))
            << "result line: " << text("statusLine");
        // Lets messages that were queued by the end of the job run before the test looks at the
        // panel.
        testing::drainMessageLoop();
    }

    // Answers the next question, a table or a plain one, with the 0-based button; -1 closes it.
    void reply(int index)
    {
        answers.choose(
            [this, index](const ChoiceQuestion& question)
            {
                // The app still answers a push with the held reply at this moment. Replacing it
                // while the question is up lets the follow-up push go through; otherwise that push
                // would be held again and ask once more.
                answer("reaper.pushSnapshot", "{}");
                seen.push_back(
                    {question.title, question.message, static_cast<int>(question.buttons.size()), false});
                return index;
            });
    }
    // The table counterpart of reply, with the same 0-based index. It goes into the modal queue of
    // the answers, not the choice queue.
    void replyTable(int index)
    {
        answers.modal(
            [this, index](juce::Component& box)
            {
                answer("reaper.pushSnapshot", "{}");
                auto* window = dynamic_cast<juce::AlertWindow*>(&box);
                auto* table = findIn<dialogs::ChoiceTable>(box);
                seen.push_back({box.getName(), table != nullptr ? table->messageText() : juce::String(),
                                window != nullptr ? window->getNumButtons() : 0, true});
                // A modal run reports 0 for a closed box and counts its buttons from 1. Index 0
                // therefore returns 1, and -1 returns 0.
                return index + 1;
            });
    }

    // The argument is a 0-based index over the pushes recorded so far, not over those of the
    // current case, so callers add the count they took before the click.
    std::string confirmedKeys(std::size_t request) const
    {
        const auto pushes = requestsOf("reaper.pushSnapshot");
        if (request >= pushes.size())
            return "no push";
        return json::toLine(pushes[request].getProperty("confirmedKeys", {}));
    }

    // Installs itself as the dialog runner for as long as the fixture lives. A question with no
    // scripted step left is closed, with -1 for a plain one and 0 for a modal one, so a surplus
    // question does not hang the test.
    Answers answers;
    // Grows with each answered question; tests with several cases clear it between them.
    std::vector<Seen> seen;
    sim::SimTrack* main = nullptr;
    // The cue whose guid the Update REAPER test puts into its held item.
    sim::SimItem* first = nullptr;
};

// Each case plays one round: the first push is held, the groups are asked about, and a second push
// carries the approved keys. If nothing is approved there is no second push.
TEST_F(Gma3SyncQuestionsTest, AHeldPushAsksGroupByGroupAndPushesAgainWithTheApprovedKeys)
{
    // One more than the question's text lists, so the first case also shows that the keys of
    // unlisted items are sent.
    std::vector<std::string> sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.push_back(item("delete-cue", "dc" + std::to_string(i)));
    // Only the first of these two has an alternative key. Taking over all sends the alternative
    // where there is one and the item's own key otherwise, which gives all1 and op2; the second
    // button sends op1 and op2.
    const auto taken = item("other-project", "op1", R"("alternativeKey": "all1", )" + oneRow);
    const auto plain = item("other-project", "op2", oneRow);
    struct Step
    {
        bool table;
        // Counted from 0; -1 closes the question without pressing a button.
        int answer;
        const char* title;
        int buttons;
    };
    struct Case
    {
        const char* name;
        std::vector<std::string> items;
        // In the order the questions must appear, which follows the groups and not the items. In
        // "every group declined" the deleted cue is listed first, yet the deleted tracks are asked
        // about before it.
        std::vector<Step> steps;
        // Of the follow-up push; "no push" when none runs.
        std::string keys;
    };
    // Declining a group normally moves on to the next one, as in "deletes approved, link
    // declined", where ds is still sent. Cancelling the take-over is the exception: the deleted
    // cue after it is not asked about at all. For deleted sequences the second button keeps them
    // and sends the alternative key, so ds with the alternative ks sends ks. Items to delete and
    // items to keep share a title but are two separate questions.
    const Case cases[] = {
        {"sixteen deleted cues as a list",
         sixteen,
         {{false, 0, "Cues Deleted in REAPER", 3}},
         R"(["dc1","dc2","dc3","dc4","dc5","dc6","dc7","dc8","dc9","dc10","dc11","dc12","dc13","dc14","dc15","dc16"])"},
        {"kept cues", {sixteen[0]}, {{false, 1, "Cues Deleted in REAPER", 3}}, "no push"},
        {"take over all", {taken, plain}, {{true, 0, "Belongs to Another Project", 3}}, R"(["all1","op2"])"},
        {"changed only", {taken, plain}, {{true, 1, "Belongs to Another Project", 3}}, R"(["op1","op2"])"},
        {"take over cancelled ends all",
         {taken, plain, sixteen[0]},
         {{true, 2, "Belongs to Another Project", 3}},
         "no push"},
        {"take over without alternatives",
         {plain},
         {{true, 0, "Belongs to Another Project", 2}},
         R"(["op2"])"},
        {"console newer and new objects in one table",
         {item("console-newer", "cn", oneRow), item("new-objects", "no", oneRow)},
         {{true, 0, "Push to the Console?", 2}},
         R"(["cn","no"])"},
        {"a push item without rows asks in text",
         {item("mass-move", "mm")},
         {{false, 0, "Push to the Console?", 2}},
         R"(["mm"])"},
        {"deletes approved, link declined",
         {item("delete-sequence", "ds", R"("alternativeKey": "ks", )" + fiveCells),
          item("adopt-sequence", "ad")},
         {{true, 0, "Tracks Deleted in REAPER", 3}, {false, 1, "Sequences Already on the Console", 2}},
         R"(["ds"])"},
        {"keep sequences sends the alternative",
         {item("delete-sequence", "ds", R"("alternativeKey": "ks")"), item("keep-sequence", "kp")},
         {{false, 1, "Tracks Deleted in REAPER", 3}, {false, 0, "Tracks Deleted in REAPER", 2}},
         R"(["ks","kp"])"},
        {"every group declined",
         {item("delete-cue", "dc"), item("keep-sequence", "kp"), item("overwrite", "ow")},
         {{false, -1, "Tracks Deleted in REAPER", 2},
          {false, 2, "Cues Deleted in REAPER", 3},
          {false, 1, "Change Existing Cues?", 2}},
         "no push"},
        {"existing cues changed",
         {item("overwrite", "ow", fiveCells)},
         {{true, 0, "Change Existing Cues?", 2}},
         R"(["ow"])"},
    };
    // Opened once for all cases, so recorded requests add up from case to case.
    open();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        seen.clear();
        // Drops steps that an earlier case queued but never reached, which would otherwise answer
        // this case's questions.
        answers.clear();
        answer("reaper.pushSnapshot", held(c.items));
        // Tables and plain questions wait in separate queues, so a swapped order between the two
        // kinds is not noticed here but in the comparison of seen with the steps below.
        for (const auto& step : c.steps)
            step.table ? replyTable(step.answer) : reply(step.answer);
        // With n pushes recorded before the click, the held push has index n and the follow-up
        // push n + 1.
        const auto before = requestsOf("reaper.pushSnapshot").size();
        click("push");
        awaitResult(c.keys == "no push" ? "Nothing that already exists" : "REAPER -> Console: pushed");
        // Must be an ASSERT, because the loop below indexes the steps with the positions of seen.
        ASSERT_EQ(seen.size(), c.steps.size());
        for (std::size_t i = 0; i < seen.size(); ++i)
        {
            EXPECT_EQ(seen[i].title, c.steps[i].title) << i;
            EXPECT_EQ(seen[i].table, c.steps[i].table) << i;
            EXPECT_EQ(seen[i].buttons, c.steps[i].buttons) << i;
        }
        EXPECT_EQ(confirmedKeys(before + 1), c.keys);
        if (c.keys == "no push")
        {
            // The key check has ruled out a second push; the exact count also proves that the
            // first one was sent.
            EXPECT_EQ(requestsOf("reaper.pushSnapshot").size(), before + 1);
        }
    }
}

// Covers the wording that the test above leaves out: the cut-off list of a plain question and the
// joined sections of a table.
TEST_F(Gma3SyncQuestionsTest, TheQuestionsTextsListFifteenItemsAndNameEverySection)
{
    std::vector<std::string> sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen.push_back(item("delete-cue", "dc" + std::to_string(i)));
    open();
    answer("reaper.pushSnapshot", held(sixteen));
    // Closing the question counts as declining, so no follow-up push runs.
    reply(-1);
    click("push");
    awaitResult("Nothing that already exists");
    ASSERT_EQ(seen.size(), 1u);
    const auto& message = seen[0].message;
    EXPECT_TRUE(
        message.startsWith("These cues were deleted in REAPER. On the console they still exist and may "
                           "hold programmed content:\n\n- delete-cue dc1\n- delete-cue dc2"))
        << message;
    // Of sixteen items fifteen are listed, and the rest is summed up as 16 - 15 = 1 more.
    EXPECT_TRUE(message.endsWith("\n- delete-cue dc15\n... and 1 more")) << message;

    seen.clear();
    // Three kinds that share one question. The mass move has rows here and so joins the table;
    // without rows the test above expects it in plain text.
    answer("reaper.pushSnapshot", held({item("console-newer", "cn", oneRow),
                                        item("new-objects", "no", oneRow), item("mass-move", "mm", oneRow)}));
    // The second button declines, so the push ends with nothing sent.
    replyTable(1);
    click("push");
    awaitResult("Nothing that already exists");
    ASSERT_EQ(seen.size(), 1u);
    // One introduction followed by one paragraph for each kind, in a single message.
    EXPECT_EQ(seen[0].message,
              "Nothing has been sent yet. Before this push overwrites anything on the console:\n\n"
              "The console was changed since the last sync. The push makes it match REAPER again.\n\n"
              "Automatic sync would create these on the console.\n\n"
              "Many timecode events move at once, for example after a tempo change.");
    // A declined push is a normal outcome and is shown in the muted colour.
    EXPECT_EQ(colour("statusLine"), theme::mutedText);
}

TEST_F(Gma3SyncQuestionsTest, UpdateReaperTakesTheConsolesCueAndPushesAgainWithoutNewKeys)
{
    open();
    // The guid ties the held item to a cue in the project, and the console name is the value that
    // Update REAPER writes into it. Both are needed for that button to be offered.
    const auto cue =
        item("overwrite", "ow",
             R"("reaperItemGUID": ")" + first->guid() + R"(", "consoleName": "From the console")");
    const auto unnamed = item("overwrite", "ow2", R"("reaperItemGUID": ")" + first->guid() + R"(")");
    answer("reaper.pushSnapshot", held({cue}));
    // Scripted by hand because reply records only the number of buttons, and their labels matter
    // here.
    answers.choose(
        [this](const ChoiceQuestion& question)
        {
            EXPECT_EQ(question.buttons,
                      (std::vector<juce::String>{"Change on Console", "Update REAPER", "Leave as They Are"}));
            answer("reaper.pushSnapshot", "{}");
            // Index 1 is Update REAPER among these three buttons. In the second half of the test
            // the same index means Leave as They Are, because the middle button is gone.
            return 1;
        });
    const auto before = requestsOf("reaper.pushSnapshot").size();
    click("push");
    awaitResult("REAPER -> Console: pushed");
    // The last undo step shows that the project was really edited, and not only that the push was
    // repeated.
    EXPECT_EQ(testing::undoLabels(sim).back(), "TVRN: Edit cue metadata");
    EXPECT_EQ(requestsOf("reaper.pushSnapshot").size(), before + 2);
    // The user approved no change on the console, so the property must be absent and not just
    // empty.
    EXPECT_FALSE(requestsOf("reaper.pushSnapshot").back().hasProperty("confirmedKeys"));

    // Without the console's name there is nothing to take: only change or leave.
    answer("reaper.pushSnapshot", held({cue, unnamed}));
    // One item without a console name is enough to take the button away for the whole group, even
    // though the other item has one.
    answers.choose(
        [](const ChoiceQuestion& question)
        {
            EXPECT_EQ(question.buttons,
                      (std::vector<juce::String>{"Change on Console", "Leave as They Are"}));
            return 1;
        });
    click("push");
    awaitResult("Nothing that already exists");
}

// A difference line as the app writes it.
std::string difference(const std::string& text, const std::string& kind, const std::string& itemGuid,
                       const std::string& event)
{
    // Kept as a string of its own because a hex escape takes in all hex digits that follow.
    // Written directly before "event", the e would become part of the escape.
    const std::string unit = "\x1f";
    // An empty guid or event still writes its field, as in "item=" with nothing after it.
    return text + unit + "kind=" + kind + unit + "item=" + itemGuid + unit + "event=" + event;
}

// Puts automatic sync into a conflict by handing the driver a status directly, so no real conflict
// has to be produced first.
class Gma3SyncConflictTest : public Gma3SyncQuestionsTest
{
protected:
    void conflict(bool afterPull, bool differsOnStart, const std::vector<std::string>& lines)
    {
        sync::AutoSyncStatus status;
        status.state = "conflict";
        status.conflict = true;
        status.afterPull = afterPull;
        status.differsOnStart = differsOnStart;
        status.message = "automatic sync stopped";
        // The first line of the message is its heading; each line after it is one difference.
        for (const auto& line : lines)
            status.message += "\n" + line;
        driver->onStatusChanged(status);
    }

    // Looks at the latest request of the type, whichever case sent it. A caller must first make
    // sure that the current case sent one, or it would read an older filter.
    std::string filterOf(const char* type) const
    {
        const auto sent = requestsOf(type);
        if (sent.empty() || !sent.back().hasProperty("rowFilter"))
            return "none";
        return json::toLine(sent.back().getProperty("rowFilter", {}));
    }
};

TEST_F(Gma3SyncConflictTest, ApplySendsTheRowFilterOfTheChoices)
{
    const auto time = difference("Show | Main | cue 1 | at 1.0 | at 2.0", "time", "{I1}", "E1");
    const auto reaperOnly = difference("Show | Main | cue 2 | at 3.0 | -", "reaper-only", "{I2}", "");
    const auto consoleOnly = difference("Show | Main | cue 3 | - | at 4.0", "console-only", "", "E3");
    const auto noEvent = difference("Show | Main | cue 4 | - | at 5.0", "console-only", "", "");
    // Unflipped, REAPER wins where it has the cue and the console wins where only it has one. So
    // I1 with E1 and I2 are pushed, and E3 is pulled. The pull and the push carry this same full
    // filter.
    const std::string preset =
        R"({"pushItems":["{I1}","{I2}"],"pushEvents":["E1"],"pushTracks":[],"deleteEvents":[],)"
        R"("pullItems":[],"pullEvents":["E3"],"removeItems":[]})";
    // With both rows flipped the console wins: the cue at another time is pulled into I1, and I2,
    // which the console does not have, is removed from REAPER. Nothing is left to push.
    const std::string consoleSide = R"({"pushItems":[],"pushEvents":[],"pushTracks":[],"deleteEvents":[],)"
                                    R"("pullItems":["{I1}"],"pullEvents":[],"removeItems":["{I2}"]})";
    // Flipping a row that only the console has means deleting its event E3 there.
    const std::string reaperSide = R"({"pushItems":[],"pushEvents":[],"pushTracks":[],"deleteEvents":["E3"],)"
                                   R"("pullItems":[],"pullEvents":[],"removeItems":[]})";
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        // Rows flipped from their preset before Apply.
        std::set<std::size_t> flipped;
        // The filter the pull and the push carried; "none" when that job did not run.
        std::string pull;
        std::string push;
    };
    // The last case has a row with neither item nor event, so no side can be told what to change.
    // No job runs, yet Apply still switches automatic sync on.
    const Case cases[] = {
        {"as preset", {time, reaperOnly, consoleOnly}, {}, preset, preset},
        {"grandMA3 side only", {time, reaperOnly}, {0, 1}, consoleSide, "none"},
        {"REAPER side only", {consoleOnly}, {0}, "none", reaperSide},
        {"nothing of either", {noEvent}, {}, "none", "none"},
    };
    open(true);
    // Automatic sync asks for this baseline when it is switched on, which is what each case waits
    // for at the end.
    answer("reaper.autoSyncReset", R"({"status": "baseline"})");
    answer("reaper.pushSnapshot", "{}");
    answer("reaper.snapshot", R"({"gma3ShowGUID": "SHOW-1"})");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both counts are taken before the question, so that a job of an earlier case is not
        // mistaken for one of this case.
        const auto pulls = requestsOf("reaper.snapshot").size();
        const auto pushes = requestsOf("reaper.pushSnapshot").size();
        conflict(false, false, c.lines);
        answers.modal(
            [&](juce::Component& box)
            {
                EXPECT_EQ(box.getName(), "grandMA3 Automatic Sync Conflict");
                auto* table = findIn<dialogs::ChoiceTable>(box);
                EXPECT_NE(table, nullptr);
                const auto shown = table != nullptr ? table->messageText() : juce::String();
                EXPECT_EQ(
                    shown,
                    "REAPER and grandMA3 were both changed since the last sync. Choose for each entry "
                    "which side wins.\n\nREAPER Wins and grandMA3 Wins set every entry at once. Nothing "
                    "changes until you click Apply; automatic sync starts after that.");
                // Flipping a row's choice is the dialog's own (its tests show it); here Apply or Cancel.
                return c.flipped.empty() ? 1 : 2;
            });
        panel->askAboutConflict();
        // Flipped cases cancel the dialog and then hand the panel the choices that the dialog
        // would have returned.
        if (!c.flipped.empty())
        {
            std::vector<dialogs::DifferenceRow> rows;
            std::vector<dialogs::TableRowChoice> choices;
            for (std::size_t i = 0; i < c.lines.size(); ++i)
            {
                rows.push_back(dialogs::parseDifferenceRow(juce::String::fromUTF8(c.lines[i].c_str())));
                dialogs::TableRowChoice choice;
                choice.choosable = true;
                // Chosen means the second option, the console's side. The preset is true for
                // console-only rows, and the comparison inverts it for flipped ones: a flipped
                // time row gives false != true, so true, and a flipped console-only row gives true
                // != true, so false.
                choice.chosen = (rows.back().kind == "console-only") != (c.flipped.count(i) != 0);
                choices.push_back(choice);
            }
            EXPECT_EQ(requestsOf("reaper.pushSnapshot").size(), pushes) << "Cancel sends nothing";
            panel->applyRowChoices(rows, choices);
        }
        // A clean Apply switches automatic sync on, whose baseline then has the result line.
        EXPECT_TRUE(testing::runMessageLoopUntil(
            [&] { return !sequencer.isBusy() && driver->status().enabled; }, 30000))
            << "result line: " << text("statusLine");
        testing::drainMessageLoop();
        // The wait above ends once the driver is enabled, so it has to be off again before the
        // next case.
        driver->disable();
        // The filter is read only if the count has grown; otherwise filterOf would return that of
        // an earlier case.
        EXPECT_EQ(requestsOf("reaper.snapshot").size() > pulls ? filterOf("reaper.snapshot") : "none",
                  c.pull);
        EXPECT_EQ(requestsOf("reaper.pushSnapshot").size() > pushes ? filterOf("reaper.pushSnapshot")
                                                                    : "none",
                  c.push);
    }
}

TEST_F(Gma3SyncConflictTest, WithoutChoicesEveryRowIsListedAndTheWholeSideIsChosen)
{
    const auto time = difference("Show | Main | cue 1 | at 1.0 | at 2.0", "time", "{I1}", "E1");
    // No choice between the sides can be made for this kind. A single such row takes the choices
    // away from the whole table, even from the time row beside it.
    const auto other = difference("Show | Main | - | fade 1 | fade 2", "fade", "{I1}", "");
    open(true);
    struct Case
    {
        const char* name;
        bool afterPull;
        bool differsOnStart;
        std::vector<std::string> lines;
        const char* title;
        juce::String messageStart;
        int buttons;
    };
    // The two flags select the title and the wording. An empty list must lead to a plain question
    // with the same three buttons.
    const Case cases[] = {
        {"conflict with an unknown kind",
         false,
         false,
         {time, other},
         "grandMA3 Automatic Sync Conflict",
         "REAPER and grandMA3 were both changed since the last synchronisation.",
         3},
        {"differs",
         false,
         true,
         {other},
         "Switch On Automatic Sync",
         "REAPER and grandMA3 are not the same.",
         3},
        {"after pull",
         true,
         false,
         {other},
         "Switch On Automatic Sync",
         "REAPER now has grandMA3's version.",
         3},
        {"no rows",
         false,
         false,
         {},
         "grandMA3 Automatic Sync Conflict",
         "REAPER and grandMA3 were both changed",
         3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        conflict(c.afterPull, c.differsOnStart, c.lines);
        // Index 2 is the last of the three buttons, Cancel.
        if (c.lines.empty())
            reply(2);
        else
            replyTable(2);
        panel->askAboutConflict();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].title, c.title);
        EXPECT_EQ(seen[0].table, !c.lines.empty());
        EXPECT_EQ(seen[0].buttons, c.buttons);
        EXPECT_TRUE(seen[0].message.startsWith(c.messageStart)) << seen[0].message;
        EXPECT_EQ(seen[0].message.endsWith("\n\nWhere they differ:"), !c.lines.empty()) << seen[0].message;
        EXPECT_FALSE(sequencer.isBusy()) << "Cancel leaves the conflict standing";
        seen.clear();
    }

    // Keep grandMA3 starts automatic sync's resolve job.
    app.script("reaper.snapshot",
               fakes::Reply::json(fakes::jsonObject({{"payload", juce::var()}})).heldUntilRelease());
    // The reply scripted above is held back, so the resolve job stays in its running state while
    // the checks below look at it.
    conflict(false, false, {other});
    replyTable(1);
    panel->askAboutConflict();
    EXPECT_EQ(driver->status().state, "resolving");
    EXPECT_EQ(driver->status().message, "keeping grandMA3");
    // A second answer while that job runs is refused without the playing box.
    answers.choose(
        [](const ChoiceQuestion&) -> int
        {
            ADD_FAILURE() << "no box while a resolve job runs";
            return 0;
        });
    panel->resolveConflict(true);
    // Lets the held job finish, so that nothing is still running when the fixture is taken down.
    app.release();
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
    testing::drainMessageLoop();
}

TEST_F(Gma3SyncConflictTest, ReplaceReaperAfterAPullRunsTheReplaceAndSwitchesAutomaticSyncOnAfter)
{
    open(true);
    conflict(true, false, {difference("Show | Main | cue 9 | at 1.0 | -", "fade", "{I9}", "")});
    replyTable(1);
    answer("reaper.snapshot", R"({"gma3ShowGUID": "SHOW-1"})");
    panel->askAboutConflict();
    // The job starts before the question returns, so its line is already there without running the
    // message loop.
    EXPECT_EQ(text("statusLine"), "Running: Replace REAPER Content with the Console's...");
    // The finished line begins with the job's label, while the running one begins with "Running:",
    // so this prefix cannot match too early.
    awaitResult("Replace REAPER Content with the Console's...: ");
}

TEST_F(Gma3SyncConflictTest, ReaperIsPlayingIsShownOnlyWhileTheSimulatorPlaysOrRecords)
{
    open(true);
    struct Case
    {
        const char* name;
        // REAPER's play state is a set of bits: 1 playing, 2 paused, 4 recording. Recording is
        // therefore 5, which is 4 + 1, and paused has no playing bit.
        int playState;
        // Here REAPER is stopped and another job is in the way, so the answer is refused without
        // the playing box.
        bool baselineRuns;
        bool box;
    };
    const Case cases[] = {
        {"playing", 1, false, true},
        {"recording", 5, false, true},
        {"paused", 2, false, false},
        {"a baseline runs", 0, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        sim.activeProject().settings().playState = c.playState;
        if (c.baselineRuns)
        {
            // Held back so that the baseline is still running when resolveConflict is called.
            app.script("reaper.autoSyncReset",
                       fakes::Reply::json(
                           fakes::jsonObject({{"payload", sync::parsed(R"({"status": "baseline"})")}}))
                           .heldUntilRelease());
            driver->enable(false, false);
        }
        else
            // Held, so that the resolve job started by a stopped REAPER stays where the test can see it.
            app.script("reaper.snapshot",
                       fakes::Reply::json(fakes::jsonObject({{"payload", juce::var()}})).heldUntilRelease());
        seen.clear();
        answers.clear();
        // Queued in each case, also where no box is expected, so that an unexpected one is
        // recorded in seen. The clear at the start of the next case removes it if it was not used.
        reply(0);
        panel->resolveConflict(false);
        ASSERT_EQ(seen.size(), c.box ? 1u : 0u);
        if (c.box)
        {
            EXPECT_EQ(seen[0].title, "REAPER Is Playing");
            EXPECT_EQ(seen[0].buttons, 1);
        }
        app.release();
        EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !sequencer.isBusy(); }, 30000));
        testing::drainMessageLoop();
        // A case that starts no job leaves its held reply unused, and the next case must not
        // receive it.
        app.clearScripts();
        driver->disable();
    }
}
} // namespace
} // namespace tvrn::ui
