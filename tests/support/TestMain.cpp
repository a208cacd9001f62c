#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // JUCE once around the whole run, so message-thread code runs as it does in REAPER.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
