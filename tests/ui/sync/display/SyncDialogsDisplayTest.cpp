// The choice table and the sync window's three form dialogs opened for real on the virtual display
// and answered the way a user would: by a button, by Escape, or by closing the window.

#include "../../display/LiveDialogs.h"
#include "support/GalleryImage.h"
#include "ui/Theme.h"
#include "ui/sync/ChoiceTable.h"
#include "ui/sync/SyncDialogs.h"

#include <gtest/gtest.h>

namespace tvrn::ui::dialogs
{
namespace
{
using testing::LiveDialogs;

const std::vector<juce::String> columns{"Timecode", "Sequence", "Cue", "REAPER", "grandMA3"};

// The last row has a single cell for five columns, so each test that uses this data also covers a
// line that could not be split.
std::vector<std::vector<juce::String>> differenceTable()
{
    // The dash of a missing side is not ASCII, so it has to go through fromUTF8.
    return {{"Show", "Intro", "3", "1.5 s", "2 s"},
            {"Show", "Intro", "4", "00:01:02", juce::String::fromUTF8("\xe2\x80\x93")},
            {"A line the table could not split"}};
}

// Goes through the tree depth first and in child order, so the toggles of a table come out from
// the top row to the bottom one.
void collectToggles(juce::Component& component, std::vector<juce::ToggleButton*>& found)
{
    for (auto* child : component.getChildren())
    {
        if (auto* toggle = dynamic_cast<juce::ToggleButton*>(child))
            found.push_back(toggle);
        collectToggles(*child, found);
    }
}

// Returns null for a box that is no AlertWindow or has no custom component, so callers have to
// check.
juce::Component* customContent(juce::Component& box)
{
    auto* alert = dynamic_cast<juce::AlertWindow*>(&box);
    return alert != nullptr && alert->getNumCustomComponents() > 0 ? alert->getCustomComponent(0) : nullptr;
}

// Escape acts like the last button and gives 1, while closing the window gives -1, so a caller can
// tell the two apart.
TEST(ChoiceTableDisplayTest, TheAnswerButtonsEscapeAndClosingGiveTheirIndexes)
{
    struct Case
    {
        const char* name;
        std::function<void(LiveDialogs&)> answer;
        int result;
    };
    const Case cases[] = {
        {"first", [](LiveDialogs& user) { user.pressButton("Apply"); }, 0},
        {"last", [](LiveDialogs& user) { user.pressButton("Cancel"); }, 1},
        {"escape", [](LiveDialogs& user) { user.pressKey(juce::KeyPress(juce::KeyPress::escapeKey)); }, 1},
        {"closed", [](LiveDialogs& user) { user.close(); }, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LiveDialogs user;
        // The answer is queued before the question is asked, because asking does not return until
        // the dialog has been answered.
        c.answer(user);
        EXPECT_EQ(askChoiceWithTable("Conflict", "choose", columns, differenceTable(), {"Apply", "Cancel"},
                                     nullptr, {}, {}),
                  c.result);
        ASSERT_EQ(user.seen().size(), 1u);
        EXPECT_EQ(user.seen()[0].title, "Conflict");
        EXPECT_TRUE(user.seen()[0].sharedLookAndFeel);
    }
}

TEST(ChoiceTableDisplayTest, RowChoicesFlipAndTheSetAllButtonsSetEveryChoosableRow)
{
    // One row that the set-all button has to change, one that already has the second option, and
    // one without a choice that must stay as it is.
    std::vector<TableRowChoice> choices{{true, "Use REAPER", "Use grandMA3", false},
                                        {true, "Delete on grandMA3", "Take into REAPER", true},
                                        {false, {}, {}, false}};
    LiveDialogs user;
    juce::Image picture;
    ChoiceTable* seen = nullptr;
    user.pressButton("Apply");
    // Before the answer: the table as the user sees it, then "grandMA3 Wins" and one row flipped back.
    struct Look : dialogs::DialogRunner
    {
        LiveDialogs& inner;
        juce::Image& picture;
        ChoiceTable*& table;
        Look(LiveDialogs& i, juce::Image& p, ChoiceTable*& t) : inner(i), picture(p), table(t) {}
        // Gives no answer of its own to a plain question.
        std::optional<int> answerChoice(const ChoiceQuestion&) override { return std::nullopt; }
        int runModal(juce::Component& box) override
        {
            table = dynamic_cast<ChoiceTable*>(customContent(box));
            if (table != nullptr)
            {
                std::vector<juce::TextButton*> buttons;
                for (auto* child : table->getChildren())
                    if (auto* button = dynamic_cast<juce::TextButton*>(child))
                        buttons.push_back(button);
                // The two text buttons directly in the table are the set-all buttons, and the
                // second is "grandMA3 Wins". With any other number nothing is clicked, and the
                // check of the first row fails.
                if (buttons.size() == 2)
                    buttons[1]->triggerClick();
            }
            // The click above is only posted, and so is this call. Both run once the modal loop
            // below is going, in that order, so the picture shows the table after the click. The
            // safe pointer covers a box that has already gone by then.
            juce::MessageManager::callAsync(
                [this, safe = juce::Component::SafePointer<juce::Component>(&box)]
                {
                    if (safe != nullptr)
                        picture = safe->createComponentSnapshot(safe->getLocalBounds());
                });
            return inner.runModal(box);
        }
    } look(user, picture, seen);
    // Installed after the live runner, so this one is asked first.
    dialogs::ScopedDialogRunner installed(look);
    const int answer =
        askChoiceWithTable("Switch On Automatic Sync", "choose for each entry", columns, differenceTable(),
                           {"Apply", "Cancel"}, &choices, "REAPER Wins", "grandMA3 Wins");
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(choices[0].chosen) << "grandMA3 Wins sets the second option";
    EXPECT_TRUE(choices[1].chosen);
    EXPECT_FALSE(choices[2].chosen) << "a row without a choice is left alone";
    // An invalid picture would mean that the box closed before the queued snapshot ran.
    ASSERT_TRUE(picture.isValid());
    testing::writeGalleryImage(picture, "sync-choice-table");
}

TEST(ChoiceTableDisplayTest, WithoutRowsThePlainQuestionIsAsked)
{
    LiveDialogs user;
    user.pressButton("OK");
    // The result is still the index of the button, as with a table.
    EXPECT_EQ(askChoiceWithTable("Nothing", "nothing differs", columns, {}, {"OK"}, nullptr, {}, {}), 0);
    ASSERT_EQ(user.seen().size(), 1u);
    EXPECT_EQ(user.seen()[0].buttons, juce::StringArray({"OK"}));
}

TEST(ChoiceTableDisplayTest, TheTableIsAtLeast520WideAndHasNoChoiceColumnWithoutChoosableRows)
{
    std::vector<TableRowChoice> none{{false, {}, {}, false}};
    const ChoiceTable table("message", {"A", "B"}, {{"1", "2"}}, &none, "All", "None");
    // The two columns need only 140 together, so the lower limit of 520 decides the width.
    EXPECT_EQ(table.tableWidth(), 520);
    // Stays 0 although both set-all labels are given; what counts is whether a row can be chosen.
    EXPECT_EQ(table.choiceWidth(), 0);
    EXPECT_EQ(table.columnWidths(), (std::vector<int>{70, 70}));
    // 400 wide letters reach the limit of 300. The row's second cell has no column and gets no
    // width.
    const ChoiceTable wide("", {"Name"}, {{std::string(400, 'W').c_str(), "x"}}, nullptr, {}, {});
    EXPECT_EQ(wide.columnWidths(), std::vector<int>{300}) << "a column is never wider than 300";
}

// One timecode for each state of the tick: already linked, free to import, and with nothing to
// import.
std::vector<sync::ImportableTimecode> consoleTimecodes()
{
    sync::ImportableTimecode linked;
    linked.key = "guid:{TC1}";
    linked.linked = true;
    linked.name = "Show";
    linked.number = 12.0;
    linked.trackCount = 3;
    linked.presentCount = 3;
    sync::ImportableTimecode shared;
    shared.key = "guid:{TC2}";
    shared.name = "Act 2";
    shared.ownerName = "Other.rpp";
    shared.trackCount = 4;
    // Two of these four sequences already play elsewhere. They still count as importable, and the
    // note names the timecodes they are shared with.
    shared.importableCount = 4;
    shared.sharedCount = 2;
    shared.sharedWith = {"Act 1", "Act 3"};
    sync::ImportableTimecode empty;
    empty.key = "guid:{TC3}";
    empty.name = "Empty";
    empty.number = 2.5;
    return {linked, shared, empty};
}

// Three results have to stay apart: a list of keys, an empty list for Sync with nothing ticked,
// and no value at all for Cancel, Escape or closing.
TEST(SyncDialogsDisplayTest, TheImportDialogReturnsTheTickedKeysEmptyWhenNoneAndNothingWhenCancelled)
{
    {
        LiveDialogs user;
        user.pressButton("Sync");
        // The linked timecode is already in the project, so its fixed tick does not put its key
        // into the result.
        EXPECT_EQ(showImportTimecodesDialog(consoleTimecodes()), std::vector<std::string>{})
            << "the linked timecode's tick is on but cannot be changed";
        ASSERT_EQ(user.seen().size(), 1u);
        EXPECT_EQ(user.seen()[0].title, "Console -> REAPER");
        EXPECT_EQ(user.seen()[0].buttons, juce::StringArray({"Sync", "Cancel"}));
        testing::writeGalleryImage(user.seen()[0].picture, "sync-import-dialog");
    }
    for (const auto& key : {juce::KeyPress(juce::KeyPress::escapeKey)})
    {
        LiveDialogs user;
        user.pressKey(key);
        EXPECT_EQ(showImportTimecodesDialog(consoleTimecodes()), std::nullopt);
    }
    {
        LiveDialogs user;
        user.close();
        EXPECT_EQ(showImportTimecodesDialog({}), std::nullopt);
    }
    {
        LiveDialogs user;
        user.pressButton("Sync");
        EXPECT_EQ(showImportTimecodesDialog({}), std::vector<std::string>{}) << "not the same as cancelled";
    }
}

TEST(SyncDialogsDisplayTest, TheImportTableShowsNumbersCountsOwnersAndSharedNotes)
{
    const TimecodeImportTable table(consoleTimecodes());
    std::vector<juce::ToggleButton*> ticks;
    // The helper collects pointers through which a toggle could be changed, so it needs a
    // non-const table; this test only reads them.
    collectToggles(const_cast<TimecodeImportTable&>(table), ticks);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_TRUE(ticks[0]->getToggleState());
    EXPECT_FALSE(ticks[0]->isEnabled());
    EXPECT_TRUE(ticks[1]->isEnabled());
    EXPECT_FALSE(ticks[2]->isEnabled()) << "nothing to import";
    juce::StringArray texts;
    // A std::function because the lambda calls itself, which it could not do through an auto
    // variable.
    std::function<void(const juce::Component&)> walk = [&](const juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*>(child))
                texts.add(label->getText());
            walk(*child);
        }
    };
    walk(table);
    // A whole number loses its decimals, so 12.0 reads "12", while 2.5 stays as it is. The linked
    // timecode shows its three tracks as already in the project.
    for (const auto* expected :
         {"12", "3 (in project)", "-", "2.5", "Other.rpp",
          "2 of its sequences already play in timecode \"Act 1\", \"Act 3\" - they become "
          "shared sequences"})
        EXPECT_TRUE(texts.contains(expected)) << expected;
    EXPECT_EQ(
        describeSharedTracks(consoleTimecodes()[1]),
        "2 of its sequences already play in timecode \"Act 1\", \"Act 3\" - they become shared sequences");
}

TEST(SyncDialogsDisplayTest, ThePairingKeyIsTrimmedAndCancelGivesNothing)
{
    {
        LiveDialogs user;
        // Edits the text field just before the live dialog runs, as if the user had typed the new
        // key.
        struct Fill : dialogs::DialogRunner
        {
            LiveDialogs& inner;
            explicit Fill(LiveDialogs& i) : inner(i) {}
            std::optional<int> answerChoice(const ChoiceQuestion&) override { return std::nullopt; }
            int runModal(juce::Component& box) override
            {
                if (auto* alert = dynamic_cast<juce::AlertWindow*>(&box))
                {
                    // The dialog must start with the key that was passed in.
                    EXPECT_EQ(alert->getTextEditorContents("key"), "1234");
                    // The blanks on both sides must be gone from the result, which is 5678.
                    alert->getTextEditor("key")->setText("  5678 ");
                }
                return inner.runModal(box);
            }
        } fill(user);
        dialogs::ScopedDialogRunner installed(fill);
        user.pressButton("OK");
        EXPECT_EQ(askPairingKey("1234", false), std::string("5678"));
        EXPECT_EQ(user.seen()[0].title, "Pairing Key");
    }
    LiveDialogs user;
    user.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
    // Cancelling gives no value, which differs from an empty key.
    EXPECT_EQ(askPairingKey("", true), std::nullopt);
}

TEST(SyncDialogsDisplayTest, TheFirstSyncQuestionStartsWithReaperToConsoleAndLaterGivesNothing)
{
    {
        LiveDialogs user;
        user.pressButton("Start");
        const auto answer = showStartSyncDialog(true, "Tour 2027");
        ASSERT_TRUE(answer.has_value());
        // The direction starts as REAPER to console; the first argument decides only whether
        // automatic is ticked.
        EXPECT_FALSE(answer->fromConsole);
        EXPECT_TRUE(answer->automatic);
        EXPECT_EQ(user.seen()[0].title, "Start Synchronising");
        EXPECT_EQ(user.seen()[0].buttons, juce::StringArray({"Start", "Later"}));
        testing::writeGalleryImage(user.seen()[0].picture, "sync-start-dialog");
    }
    {
        LiveDialogs user;
        user.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
        // Escape counts as Later, so no choices come back.
        EXPECT_EQ(showStartSyncDialog(false, {}), std::nullopt);
    }
    // Checks the form without a dialog: with false and no show name neither option is set.
    const StartSyncChoices unnamed(false, {});
    EXPECT_FALSE(unnamed.fromConsole());
    EXPECT_FALSE(unnamed.automatic());
}
} // namespace
} // namespace tvrn::ui::dialogs
