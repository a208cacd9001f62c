/*
 * Opens, closes and reopens a tool window through a ToolWindowSlot, with a factory that counts its
 * windows and keeps the close callback it was given. Calling that callback stands in for pressing
 * the close button. The slot is emptied only when the message loop runs, so tests drain the loop
 * before they expect it empty.
 */
#include "ui/ToolWindowSlot.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
struct ToolWindowSlotTest : ::testing::Test
{
    int made = 0;
    // Filled by the factory, so it belongs to the window made last and is empty until a slot has
    // opened one.
    std::function<void()> closeButton;

    ToolWindowSlot::Factory factory()
    {
        return [this](std::function<void()> onClose)
        {
            ++made;
            closeButton = std::move(onClose);
            return std::make_unique<juce::DocumentWindow>("Timecode", juce::Colours::black,
                                                          juce::DocumentWindow::closeButton, false);
        };
    }
};

TEST_F(ToolWindowSlotTest, ChoosingTheItemAgainMakesNoSecondWindow)
{
    ToolWindowSlot slot;
    slot.open(factory());
    juce::DocumentWindow* first = slot.window();
    ASSERT_NE(first, nullptr);
    slot.open(factory());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(slot.window(), first);
}

TEST_F(ToolWindowSlotTest, TheCloseButtonEmptiesTheSlotAfterItsCallback)
{
    ToolWindowSlot slot;
    slot.open(factory());
    closeButton();
    // A window destroyed here would be deleted while its own close handler is still running.
    EXPECT_NE(slot.window(), nullptr) << "not inside the close callback";
    testing::drainMessageLoop();
    EXPECT_EQ(slot.window(), nullptr);
    slot.open(factory());
    EXPECT_EQ(made, 2);
    EXPECT_NE(slot.window(), nullptr);
}

TEST_F(ToolWindowSlotTest, AFactoryThatOpensNothingIsAskedAgainNextTime)
{
    ToolWindowSlot slot;
    int asked = 0;
    // A null window leaves the slot empty, so the next open asks the factory again instead of
    // taking the slot as filled.
    const ToolWindowSlot::Factory nothing = [&](std::function<void()>)
    {
        ++asked;
        return std::unique_ptr<juce::DocumentWindow>();
    };
    slot.open(nothing);
    slot.open(nothing);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(slot.window(), nullptr);
}

TEST_F(ToolWindowSlotTest, ACloseAfterTheSlotIsGoneDoesNothing)
{
    auto slot = std::make_unique<ToolWindowSlot>();
    slot->open(factory());
    closeButton();
    // The close is still pending when the slot goes, so the posted work must not reach into the
    // destroyed slot. Getting through the drain without a crash is the result.
    slot.reset();
    testing::drainMessageLoop();
    SUCCEED();
}
} // namespace
} // namespace tvrn::ui
