#include "LtcPluginProcessor.h"

// The entry JUCE's plug-in wrappers call to make each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new tvrn::ltc::LtcPluginProcessor();
}
