// The shortcut recorder driven headless: what it shows, what a key does while it listens and while
// it does not, and the process-wide count the keyboard hook asks.

#include "ui/ShortcutRecorder.h"

#include "ui/ShortcutRecording.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using capture::KeyBinding;
using ui::ShortcutRecorder;

// Typed as a lower-case k; the binding recorded from it holds an upper-case K.
const juce::KeyPress cmdShiftK('k', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier,
                               0);
const juce::KeyPress escape(juce::KeyPress::escapeKey);

// The text of the binding button is the recorder's whole display: the bindings, the prompt while
// it listens, or the note that there are none.
juce::String shown(ShortcutRecorder& recorder)
{
    return recorder.bindingButton().getButtonText();
}

TEST(ShortcutRecorderTest, ShowsItsBindingsOrNotAssigned)
{
    ShortcutRecorder recorder;
    EXPECT_EQ(shown(recorder), "not assigned");
    EXPECT_EQ(recorder.clearButton().getButtonText(), "Clear");
    // The recorder itself takes the keys, and losing the focus ends a recording. A button that
    // took the focus on a click would pull it away from the recorder.
    EXPECT_FALSE(recorder.bindingButton().getWantsKeyboardFocus());
    EXPECT_FALSE(recorder.clearButton().getWantsKeyboardFocus());
    EXPECT_TRUE(recorder.getWantsKeyboardFocus());
    // The middle binding has neither key nor modifiers and is skipped in the text, without leaving
    // an empty place between the separators.
    recorder.setBindings({{'A', KeyBinding::command, true}, {0, 0, false}, {'B', 0, true}});
    EXPECT_EQ(shown(recorder), "Cmd+A / B");
}

TEST(ShortcutRecorderTest, AKeyWhileListeningReplacesTheListWithThatOneKey)
{
    ShortcutRecorder recorder;
    int changes = 0;
    recorder.onChange = [&changes] { ++changes; };
    recorder.setBindings({{'A', 0, false}, {'B', 0, false}});
    // Setting the list from code is not a change by the user, so onChange stays silent.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(recorder.keyPressed(cmdShiftK)) << "not listening: the key goes on";

    // triggerClick only posts the click, so the message loop has to run briefly before the
    // recorder starts to listen.
    recorder.bindingButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    ASSERT_TRUE(recorder.isListening());
    EXPECT_EQ(shown(recorder), "press a key...");
    EXPECT_EQ(recorder.bindingButton().findColour(juce::TextButton::textColourOffId), ui::theme::accent);
    // The invalid key is still consumed, so it does not reach anything else while the recording
    // goes on.
    EXPECT_TRUE(recorder.keyPressed(juce::KeyPress())) << "a key without a name keeps it listening";
    EXPECT_TRUE(recorder.isListening());

    EXPECT_TRUE(recorder.keyPressed(cmdShiftK));
    EXPECT_FALSE(recorder.isListening());
    // One key replaces both earlier bindings, A and B, instead of being appended to them.
    EXPECT_EQ(recorder.bindings,
              (std::vector<KeyBinding>{{'K', KeyBinding::command | KeyBinding::shift, true}}));
    EXPECT_EQ(shown(recorder), "Cmd+Shift+K");
    // The accent colour is removed when listening ends, not overwritten, so the button falls back
    // to the colour of its look.
    EXPECT_FALSE(recorder.bindingButton().isColourSpecified(juce::TextButton::textColourOffId));
    EXPECT_EQ(changes, 1);
}

TEST(ShortcutRecorderTest, EscapeAndAFocusLossEndOnlyTheRecording)
{
    ShortcutRecorder recorder;
    int changes = 0;
    recorder.onChange = [&changes] { ++changes; };
    recorder.setBindings({{'A', 0, false}});
    recorder.startListening();
    // The same key has two results: while listening it is consumed and cancels the recording, and
    // afterwards it is passed on.
    EXPECT_TRUE(recorder.keyPressed(escape));
    EXPECT_FALSE(recorder.isListening());
    EXPECT_EQ(shown(recorder), "A");
    EXPECT_FALSE(recorder.keyPressed(escape)) << "Escape then reaches the dialog";

    recorder.startListening();
    // Called directly, since no window here gives or takes the real keyboard focus.
    recorder.focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE(recorder.isListening());
    // A cancelled recording keeps the old binding and reports nothing, so an owner that saves on
    // onChange does not save needlessly.
    EXPECT_EQ(recorder.bindings.size(), 1u);
    EXPECT_EQ(changes, 0);
}

TEST(ShortcutRecorderTest, ClearEmptiesTheListAndSaysSo)
{
    ShortcutRecorder recorder;
    int changes = 0;
    recorder.onChange = [&changes] { ++changes; };
    recorder.setBindings({{'A', 0, false}});
    // Started first to show that Clear also ends a running recording. The emptying is reported
    // once, not once more for the end of listening.
    recorder.startListening();
    recorder.clearButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    EXPECT_FALSE(recorder.isListening());
    EXPECT_TRUE(recorder.bindings.empty());
    EXPECT_EQ(shown(recorder), "not assigned");
    EXPECT_EQ(changes, 1);
}

TEST(ShortcutRecorderTest, TheKeyboardHookSeesARecordingWhileAnyRecorderListens)
{
    // The count is shared by the whole process, so a recorder left listening by an earlier test
    // would spoil every expectation below.
    ASSERT_FALSE(ui::isRecordingShortcut());
    auto first = std::make_unique<ShortcutRecorder>();
    ShortcutRecorder second;
    first->startListening();
    // A second start on the same recorder must not raise the count again, or the single stop below
    // would leave the hook believing that a recording still runs.
    first->startListening();
    EXPECT_TRUE(ui::isRecordingShortcut());
    first->stopListening();
    EXPECT_FALSE(ui::isRecordingShortcut()) << "listening twice counts once";

    first->startListening();
    second.startListening();
    // The first recorder leaves through the focus loss, but the second still counts, so the answer
    // stays true until that one stops as well.
    first->focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE(ui::isRecordingShortcut());
    second.stopListening();
    EXPECT_FALSE(ui::isRecordingShortcut());

    first->startListening();
    // Destruction has to give the count back. Otherwise closing a dialog in the middle of a
    // recording would leave the hook in recording mode for good.
    first.reset();
    EXPECT_FALSE(ui::isRecordingShortcut()) << "a listening recorder destroyed";
}

TEST(ShortcutRecorderTest, TheBindingButtonTakesWhatTheClearButtonLeaves)
{
    ShortcutRecorder recorder;
    recorder.setSize(200, 24);
    // Clear is 52 px wide at the right edge, 200 - 52 = 148, and a gap of 5 leaves 143 for the
    // binding button. At 40 px Clear takes everything and the other width stops at 0.
    EXPECT_EQ(recorder.clearButton().getBounds(), juce::Rectangle<int>(148, 0, 52, 24));
    EXPECT_EQ(recorder.bindingButton().getBounds(), juce::Rectangle<int>(0, 0, 143, 24));
    recorder.setSize(40, 24);
    EXPECT_EQ(recorder.clearButton().getWidth(), 40);
    EXPECT_EQ(recorder.bindingButton().getWidth(), 0);
}
} // namespace
} // namespace tvrn::testing
