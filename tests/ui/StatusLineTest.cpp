#include "ui/StatusLine.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
struct StatusLineTest : ::testing::Test
{
    testing::ScriptedDialogs dialogs;
    StatusLine line;
    // Starts in lower case, so the sentence case is visible in the box too, and its 30 repeats are
    // far wider than any line used here.
    juce::String const longText =
        "cue 12 could not be moved: " + juce::String::repeatedString("too long ", 30);

    StatusLineTest()
    {
        // Whether a text fits depends on the label font, which comes from this look, so it is set
        // before anything is measured.
        line.setLookAndFeel(&sharedLookAndFeel());
        line.setSize(200, 20);
    }
    ~StatusLineTest() override { line.setLookAndFeel(nullptr); }

    // Calls mouseUp directly with a single click that was not a drag, at a point inside the line.
    // No window or real mouse is involved.
    void click()
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        juce::MouseEvent const event(source, {5.0f, 5.0f}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &line, &line,
                                     now, {5.0f, 5.0f}, now, 1, false);
        line.mouseUp(event);
    }
};

TEST_F(StatusLineTest, ShowsTheTextInSentenceCaseInTheGivenColour)
{
    line.show("cue 3 added", theme::accent, false);
    EXPECT_EQ(line.getText(), "Cue 3 added");
    EXPECT_EQ(line.getTooltip(), "Cue 3 added");
    EXPECT_EQ(line.findColour(juce::Label::textColourId), theme::accent);

    // The first letter stays small here although the text starts in lower case, because the name
    // is written that way.
    line.show("grandMA3 is not answering", theme::error, false);
    EXPECT_EQ(line.getText(), "grandMA3 is not answering");
    EXPECT_EQ(line.findColour(juce::Label::textColourId), theme::error);
}

// The main window's status line on its panel: a success, and a failure cut with an ellipsis.
TEST_F(StatusLineTest, ASuccessAndACutFailureAreDrawnInTheirColours)
{
    struct Panel : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(theme::windowBackground); }
    } panel;
    StatusLine failure;
    // The second line has no look of its own and inherits this one from the panel, so both are
    // drawn with the same font.
    panel.setLookAndFeel(&sharedLookAndFeel());
    panel.addAndMakeVisible(line);
    panel.addAndMakeVisible(failure);
    panel.setSize(200, 40);
    line.setBounds(0, 0, 200, 20);
    failure.setBounds(0, 20, 200, 20);
    line.show("cue 3 added", theme::accent, false);
    failure.show(longText, theme::error, false);

    // Text edges are blended with the background. At four times the size the strokes cover whole
    // pixels, so the brightest pixel carries the plain text colour.
    const auto colourIn = [&panel](const juce::Component& c)
    { return testing::brightestPixel(panel.createComponentSnapshot(c.getBounds(), true, 4.0f)); };
    EXPECT_EQ(colourIn(line), theme::accent);
    EXPECT_EQ(colourIn(failure), theme::error);
    testing::writeGalleryImage(panel.createComponentSnapshot(panel.getLocalBounds()), "status-line");
    panel.setLookAndFeel(nullptr);
}

TEST_F(StatusLineTest, SentenceCaseTouchesOnlyALowerCaseFirstLetter)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Only a small first letter is raised: digits, capitals and an empty text stay as they are.
    // The product's own spelling is kept in "grandMA2 show", while the plain "grandma" becomes
    // "Grandma".
    const Case cases[] = {
        {"cue added", "Cue added"},         {"Cue added", "Cue added"}, {"3 cues", "3 cues"}, {"", ""},
        {"grandMA2 show", "grandMA2 show"}, {"grandma", "Grandma"},     {"x", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sentenceCase(c.in), c.out) << c.in;
}

TEST_F(StatusLineTest, ACutFailureOpensTheWholeTextAfterTheCurrentCallback)
{
    // Guards the premise: if the text did fit, no box would be due and the rest would prove
    // nothing.
    ASSERT_FALSE(line.fits(longText));
    line.show(longText, theme::error, true);
    EXPECT_TRUE(dialogs.questions().empty()) << "the box must not open inside the caller's callback";

    testing::drainMessageLoop();
    ASSERT_EQ(dialogs.questions().size(), 1u);
    const auto& question = dialogs.questions().front();
    EXPECT_EQ(question.title, "Message");
    // The box shows the whole text in sentence case, the same wording as the line and not the raw
    // input.
    EXPECT_EQ(question.message, sentenceCase(longText));
    EXPECT_EQ(question.buttons, std::vector<juce::String>{"OK"});
}

TEST_F(StatusLineTest, ACutTextWithoutPopupWaitsForAClick)
{
    // With false as the last argument the cut text opens nothing by itself, even after the loop
    // has run.
    line.show(longText, theme::error, false);
    testing::drainMessageLoop();
    EXPECT_TRUE(dialogs.questions().empty());

    click();
    ASSERT_EQ(dialogs.questions().size(), 1u);
    EXPECT_EQ(dialogs.questions().front().message, sentenceCase(longText));
}

TEST_F(StatusLineTest, TextsThatFitOrAreEmptyNeverOpenABox)
{
    // Both calls ask for a box, yet neither text is cut, so neither the drained loop nor a click
    // opens one.
    line.show("cue added", theme::error, true);
    line.show("", theme::error, true);
    testing::drainMessageLoop();
    click();
    EXPECT_TRUE(dialogs.questions().empty());
    EXPECT_TRUE(line.fits("Cue added"));
}

TEST_F(StatusLineTest, APendingBoxIsDroppedWithItsLine)
{
    auto doomed = std::make_unique<StatusLine>();
    doomed->setSize(50, 20);
    doomed->show(longText, theme::error, true);
    // The line is destroyed while its box is still waiting in the message loop. The waiting
    // callback must notice that and not use the dead line.
    doomed.reset();
    testing::drainMessageLoop();
    EXPECT_TRUE(dialogs.questions().empty());
}

TEST_F(StatusLineTest, FitsMeasuresInsideTheBorders)
{
    const auto font = sharedLookAndFeel().getLabelFont(line);
    const auto width = font.getStringWidthFloat("Cue 12 moved");
    // The exact text width, rounded up, plus the borders is just enough. Rounding adds less than
    // one pixel, so taking 2 px away surely makes the line too narrow: a width of 71.3 gives 72 of
    // room, then 70.
    line.setSize(static_cast<int>(std::ceil(width)) + line.getBorderSize().getLeftAndRight(), 20);
    EXPECT_TRUE(line.fits("Cue 12 moved"));
    line.setSize(line.getWidth() - 2, 20);
    EXPECT_FALSE(line.fits("Cue 12 moved"));
}
} // namespace
} // namespace tvrn::ui
