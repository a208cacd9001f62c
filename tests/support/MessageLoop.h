#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace tvrn::testing
{
// Runs the message loop until the condition holds; false when it still fails after the limit.
bool runMessageLoopUntil(const std::function<bool()>& condition, int limitMs = 5000);
// Runs every message posted before this call (the queue is first in, first out).
void drainMessageLoop();
} // namespace tvrn::testing
