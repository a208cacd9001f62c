/*
 * Checks how a write's result reaches the user: as coloured text in the status line, as a refresh
 * of the editors and, for some results, as a dialog. Dialogs are posted to the message loop, so a
 * test first calls the reporter, then drains the loop, and only then looks at the questions that
 * ScriptedDialogs recorded. The two hooks merely count their calls, which shows when a refresh or
 * an undo was requested.
 */
#include "ui/ResultReporter.h"

#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <memory>

namespace tvrn::ui
{
namespace
{
struct ResultReporterTest : ::testing::Test
{
    testing::ScriptedDialogs dialogs;
    StatusLine status;
    int refreshes = 0;
    int undos = 0;
    // Held by pointer so that a test can destroy it while a question is still pending. It comes
    // last because it is built from status and its hooks count in the fields above.
    std::unique_ptr<ResultReporter> reporter = std::make_unique<ResultReporter>(
        status, ResultReporter::Hooks{[this] { ++refreshes; }, [this] { ++undos; }});

    ResultReporterTest()
    {
        status.setLookAndFeel(&sharedLookAndFeel());
        // The width decides which messages count as cut: "Cue 3 added" fits in 200 px, a text of
        // nearly 300 characters does not.
        status.setSize(200, 20);
    }
    ~ResultReporterTest() override { status.setLookAndFeel(nullptr); }

    juce::Colour colour() const { return status.findColour(juce::Label::textColourId); }
};

TEST_F(ResultReporterTest, ResultsShowInTheirColourAndTheEditorsReadAgain)
{
    reporter->showResult(WriteResult::success("cue 3 added"));
    EXPECT_EQ(status.getText(), "Cue 3 added");
    EXPECT_EQ(colour(), theme::accent);
    reporter->showResult(WriteResult::failure("no such track"));
    EXPECT_EQ(colour(), theme::error);
    // An empty success clears the earlier failure text and also takes the colour back from error
    // to accent.
    reporter->showResult(WriteResult::success(""));
    EXPECT_EQ(status.getText(), "");
    EXPECT_EQ(colour(), theme::accent);
    // Each of the three results asks for a refresh, the failure included.
    EXPECT_EQ(refreshes, 3);
    testing::drainMessageLoop();
    EXPECT_TRUE(dialogs.questions().empty());
}

TEST_F(ResultReporterTest, ACutFailureWithoutFollowUpOpensInFull)
{
    const std::string text =
        "cue 12 could not be moved: " + juce::String::repeatedString("too long ", 30).toStdString();
    reporter->showResult(WriteResult::failure(text));
    testing::drainMessageLoop();
    ASSERT_EQ(dialogs.questions().size(), 1u);
    EXPECT_EQ(dialogs.questions()[0].title, "Message");

    // The text is cut here as well, but a failure with a notice opens just that notice, and a cut
    // success opens nothing. The two calls together therefore add one question.
    reporter->showResult(WriteResult::failure(text, WriteResult::numberInUse));
    reporter->showResult(WriteResult::success(text));
    testing::drainMessageLoop();
    ASSERT_EQ(dialogs.questions().size(), 2u) << "only the notice, no full-text box";
    EXPECT_EQ(dialogs.questions()[1].title, "Number in use");
}

TEST_F(ResultReporterTest, NoticesAskAfterTheCallbackHasReturned)
{
    struct Case
    {
        std::int32_t notice;
        int answer;
        const char* title;
        std::vector<juce::String> buttons;
        int undos;
    };
    // Only answer 0, the Yes button, keeps a changed cue number. Answer 1 is No, and -1, which
    // matches neither button, also calls the undo hook.
    const Case cases[] = {
        {WriteResult::numberInUse, 0, "Number in use", {"OK"}, 0},
        {WriteResult::typeCannotChange, 0, "Type can't be changed", {"OK"}, 0},
        {WriteResult::cueNumberChanged, 0, "Cue number changed", {"Yes", "No"}, 0},
        {WriteResult::cueNumberChanged, 1, "Cue number changed", {"Yes", "No"}, 1},
        {WriteResult::cueNumberChanged, -1, "Cue number changed", {"Yes", "No"}, 1},
    };
    for (const auto& c : cases)
    {
        // A fresh recorder for each case, so that its list of questions starts empty and index 0
        // is always the current one.
        testing::ScriptedDialogs scripted;
        undos = 0;
        // Has to be set before the loop is drained, because the question is asked and answered
        // during that call.
        scripted.answer(c.answer);
        reporter->showResult(WriteResult::success("cue 4 is now 4.1", c.notice));
        EXPECT_TRUE(scripted.questions().empty()) << "not inside the write's callback";
        testing::drainMessageLoop();
        ASSERT_EQ(scripted.questions().size(), 1u) << c.title;
        const auto& question = scripted.questions()[0];
        EXPECT_EQ(question.title, c.title);
        EXPECT_EQ(question.buttons, c.buttons);
        EXPECT_EQ(undos, c.undos) << c.title << " answered " << c.answer;
        if (c.notice == WriteResult::cueNumberChanged)
            EXPECT_EQ(question.message, "Cue 4 is now 4.1\n\nKeep this change? Choose No to undo it.");
        else
            EXPECT_EQ(question.message, "Cue 4 is now 4.1");
    }
}

TEST_F(ResultReporterTest, AQuestionWhoseWindowIsGoneIsDropped)
{
    reporter->showResult(WriteResult::success("cue 4 is now 4.1", WriteResult::cueNumberChanged));
    // The question is already queued at this point. Draining the loop must neither show it nor
    // call a hook of the destroyed reporter.
    reporter.reset();
    testing::drainMessageLoop();
    EXPECT_TRUE(dialogs.questions().empty());
    EXPECT_EQ(undos, 0);
}

TEST_F(ResultReporterTest, ErrorsAndHints)
{
    reporter->showError("Enter a valid number.");
    EXPECT_EQ(colour(), theme::error);
    reporter->showHint("Quantize Selected Cues");
    EXPECT_EQ(colour(), theme::mutedText);
    // Errors and hints report no write, so the editors have nothing new to read.
    EXPECT_EQ(refreshes, 0);
}
} // namespace
} // namespace tvrn::ui
