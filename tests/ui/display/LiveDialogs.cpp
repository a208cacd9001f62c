/*
 * Answers dialog boxes with a queue of scripted actions while they are really open. The press, key
 * and close methods add to the queue and return the object so that calls can be chained. runModal
 * takes one action per box and posts it to the message loop, where look() records the box before
 * the action ends it.
 */
#include "LiveDialogs.h"

#include "ui/PluginLookAndFeel.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
// installed is the last member, so script and boxes exist before it receives this object and are
// destroyed after it.
LiveDialogs::LiveDialogs() : installed(*this) {}

LiveDialogs& LiveDialogs::pressButton(const juce::String& name)
{
    // The name is captured by value because the action runs later, when the caller's string may be
    // gone.
    script.push_back(
        [name](juce::Component& c)
        {
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(&c))
                alert->triggerButtonClick(name);
        });
    return *this;
}

LiveDialogs& LiveDialogs::pressKey(const juce::KeyPress& key)
{
    script.push_back([key](juce::Component& c) { c.keyPressed(key); });
    return *this;
}

LiveDialogs& LiveDialogs::close()
{
    script.push_back([](juce::Component& c) { c.exitModalState(0); });
    return *this;
}

void LiveDialogs::look(juce::Component& component)
{
    Seen s;
    s.title = component.getName();
    for (auto* child : component.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            s.buttons.add(button->getButtonText());
    s.bounds = component.getScreenBounds();
    s.showing = component.isShowing() && component.getPeer() != nullptr;
    s.sharedLookAndFeel = &component.getLookAndFeel() == &ui::sharedLookAndFeel();
    s.picture = component.createComponentSnapshot(component.getLocalBounds());
    boxes.push_back(s);
}

int LiveDialogs::runModal(juce::Component& component)
{
    // With the script used up, a box is closed with result 0, so an unexpected box does not block
    // the test.
    Action action = [](juce::Component& c) { c.exitModalState(0); };
    if (!script.empty())
    {
        action = script.front();
        script.pop_front();
    }
    // Runs inside the modal loop, once the box is on screen.
    juce::Component::SafePointer<juce::Component> box(&component);
    // Posted before runModalLoop blocks, so that the loop itself delivers it; the safe pointer
    // turns null if the box is deleted first.
    juce::MessageManager::callAsync(
        [this, box, action]
        {
            if (box == nullptr)
                return;
            // Looking comes first, since the action may take the box off the screen.
            look(*box);
            action(*box);
        });
    return component.runModalLoop();
}
} // namespace tvrn::testing
