/*
 * Drives the dialog functions without opening a window. A ScriptedDialogs object installs itself
 * as the current runner for as long as it lives, records each question or modal component and
 * returns prepared answers. Scopes nest, and the end of one brings back the runner before it.
 */
#include "ui/Dialogs.h"
#include "support/ScriptedDialogs.h"
#include "ui/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace tvrn::ui::dialogs
{
namespace
{
TEST(AskChoiceTest, TheQuestionReachesTheRunnerAsTheBoxWouldShowIt)
{
    testing::ScriptedDialogs dialogs;
    dialogs.answer(1);
    EXPECT_EQ(askChoice("Cue number changed", "keep this change?", {"Yes", "No"}), 1);
    ASSERT_EQ(dialogs.questions().size(), 1u);
    const auto& q = dialogs.questions().front();
    EXPECT_EQ(q.title, "Cue number changed");
    // The message is given a capital first letter on its way to the runner.
    EXPECT_EQ(q.message, "Keep this change?");
    EXPECT_EQ(q.buttons, (std::vector<juce::String>{"Yes", "No"}));
    EXPECT_EQ(dialogs.unanswered(), 0);
}

TEST(AskChoiceTest, TitlesAreNotTouchedAndAClosedBoxGivesMinusOne)
{
    // No answer is queued, so the question counts as unanswered and comes back as -1, like a
    // closed box. The message also shows that "grandMA3" keeps its small first letter.
    testing::ScriptedDialogs dialogs;
    EXPECT_EQ(askChoice("grandMA3 sync", "grandMA3 is busy", {"OK"}), -1);
    EXPECT_EQ(dialogs.questions().front().title, "grandMA3 sync");
    EXPECT_EQ(dialogs.questions().front().message, "grandMA3 is busy");
    EXPECT_EQ(dialogs.unanswered(), 1);
}

TEST(AskChoiceTest, QuestionsAreAnsweredInOrder)
{
    testing::ScriptedDialogs dialogs;
    dialogs.answer(0).answer(2);
    EXPECT_EQ(askChoice("First", "one", {"A", "B"}), 0);
    EXPECT_EQ(askChoice("Second", "two", {"A", "B", "C"}), 2);
    EXPECT_EQ(dialogs.questions().size(), 2u);
}

TEST(DialogRunnerTest, ModalRunsGoToTheRunnerAndTheScopeRestoresThePreviousOne)
{
    testing::ScriptedDialogs outer;
    // This answer is not used up by the inner scope; the last run in the test still receives the
    // 7.
    outer.answer(7);
    {
        testing::ScriptedDialogs inner;
        // Answers by looking at the component, so a wrong one would give -5.
        inner.answerWith([](juce::Component& c) { return c.getName() == "form" ? 3 : -5; });
        juce::Component form("form");
        EXPECT_EQ(runOnReaperScreen(form), 3);
        EXPECT_EQ(inner.modalRuns(), std::vector<juce::String>{"form"});
        EXPECT_EQ(currentDialogRunner(), &inner);
    }
    EXPECT_EQ(currentDialogRunner(), &outer);
    juce::Component other("other");
    EXPECT_EQ(runOnReaperScreen(other), 7);
}

TEST(DialogRunnerTest, NothingIsInstalledOutsideAScope)
{
    // Holds only because each scope in the other tests puts back what it found.
    EXPECT_EQ(currentDialogRunner(), nullptr);
}
} // namespace
} // namespace tvrn::ui::dialogs
