#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace tvrn::ltc
{
// The deepest nesting of elements a saved state may have. The plug-in's own has two levels (the
// parameter tree and its parameters); JUCE's XML reader recurses once per level, so a crafted state
// of a few hundred kilobytes would otherwise overflow the stack and take the host down with it.
inline constexpr int maximumStateDepth = 256;

// True when JUCE's XML reader may be given the text: valid UTF-8 (JUCE reads some other bytes as
// "<" or ">", or steps past the end), no document type (whose entities become elements the text
// does not show), no processing instruction followed by text (where JUCE's reader loops for ever),
// nothing that makes it read past the end of the text, and elements nested at most maximumStateDepth deep.
bool stateTextIsReadable(std::string_view text);

// The XML of a state as AudioProcessor::copyXmlToBinary writes it, read by JUCE only once its text
// is readable; null for anything else, so the caller keeps the state it has.
std::unique_ptr<juce::XmlElement> readSavedState(const void* data, int sizeInBytes);
} // namespace tvrn::ltc
