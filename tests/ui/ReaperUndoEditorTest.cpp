// The editor forms' text editor: which keys reach REAPER's Undo and Redo, and which the field keeps.

#include "ui/ReaperUndoEditor.h"

#include <gtest/gtest.h>

#include <optional>

namespace tvrn::ui
{
namespace
{
// JUCE maps commandModifier to Cmd on macOS and to Ctrl on other platforms. Plain ints can be
// combined with | and stored in the table of cases.
constexpr int cmd = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

class ReaperUndoEditorTest : public ::testing::Test
{
protected:
    ReaperUndoEditor editor;
    // The redo flag of the last call of the handler, none when it was not called.
    std::optional<bool> called;

    void SetUp() override
    {
        editor.undoHandler = [this](bool redo) { called = redo; };
    }

    // This handler is shared by all editors and outlives a test. One test stores a lambda there
    // that refers to a local variable, so it must not survive into the next test.
    void TearDown() override { reaperUndoHandler() = nullptr; }
};

TEST_F(ReaperUndoEditorTest, TheUndoKeysGoToReaperAndNoOtherKey)
{
    struct Case
    {
        const char* what;
        int keyCode;
        int modifiers;
        std::optional<bool> redo;
    };
    // An empty last field means that the handler must not be called at all, which differs from
    // false, a call for Undo. Shift turns Z into Redo but makes no difference to Y, and Alt keeps
    // the key in the field.
    const Case cases[] = {
        {"Cmd+Z is Undo", 'z', cmd, false},
        {"Cmd+Z read as a capital", 'Z', cmd, false},
        {"Cmd+Shift+Z is Redo", 'z', cmd | shift, true},
        {"Cmd+Y is Redo", 'y', cmd, true},
        {"Cmd+Shift+Y is Redo", 'Y', cmd | shift, true},
        {"Cmd+Alt+Z stays in the field", 'z', cmd | alt, std::nullopt},
        {"Z alone is typing", 'z', 0, std::nullopt},
        {"Shift+Z is typing", 'Z', shift, std::nullopt},
        {"Cmd+X is the field's", 'x', cmd, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this, the value from the previous case would pass for a call in this one.
        called.reset();
        const bool handled = editor.keyPressed(juce::KeyPress(c.keyCode, c.modifiers, 0));
        EXPECT_EQ(called, c.redo);
        // Here !c.redo asks whether the optional is empty, not whether the flag is false, so the
        // Undo cases must be handled too. Keys left to the field may report either result.
        EXPECT_TRUE(handled || !c.redo) << "a key REAPER took is handled";
    }
}

TEST_F(ReaperUndoEditorTest, TypingInTheFieldKeepsTheKeysForTheFieldsOwnUndo)
{
    editor.setText("Lights", juce::dontSendNotification);
    bool typing = false;
    editor.hasLocalEdits = [&typing] { return typing; };
    editor.selectAll();
    editor.insertTextAtCaret("Spots");
    // From here the field claims edits of its own, so the next Cmd+Z must undo the insertion and
    // bypass the handler.
    typing = true;
    editor.keyPressed(juce::KeyPress('z', cmd, 0));
    EXPECT_FALSE(called.has_value());
    EXPECT_EQ(editor.getText(), "Lights") << "the typing is undone";

    typing = false;
    editor.keyPressed(juce::KeyPress('z', cmd, 0));
    // Passes only if the optional holds false. An empty one, meaning no call, is not equal to
    // false.
    EXPECT_EQ(called, false);
}

TEST_F(ReaperUndoEditorTest, TheFieldsHandlerComesBeforeTheMainWindowsAndWithoutEitherTheFieldKeepsTheKey)
{
    std::optional<bool> mainWindow;
    reaperUndoHandler() = [&mainWindow](bool redo) { mainWindow = redo; };
    editor.keyPressed(juce::KeyPress('y', cmd, 0));
    EXPECT_EQ(called, true);
    EXPECT_FALSE(mainWindow.has_value());

    // Removing the field's own handler lets the same editor fall back to the shared one.
    editor.undoHandler = nullptr;
    editor.keyPressed(juce::KeyPress('z', cmd, 0));
    EXPECT_EQ(mainWindow, false);

    reaperUndoHandler() = nullptr;
    mainWindow.reset();
    editor.setText("Lights", juce::dontSendNotification);
    editor.selectAll();
    editor.insertTextAtCaret("Spots");
    editor.keyPressed(juce::KeyPress('z', cmd, 0));
    EXPECT_FALSE(mainWindow.has_value());
    EXPECT_EQ(editor.getText(), "Lights") << "no handler: the field's own undo";
}
} // namespace
} // namespace tvrn::ui
