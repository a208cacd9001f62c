/*
 * Runs JUCE's file dialogs modally, blocking until the user answers; a cancelled dialog comes back
 * as an empty optional, so callers can tell it from a chosen file.
 */
#include "ui/FileChoosers.h"

namespace tvrn::ui
{
std::optional<juce::File> NativeFileChoosers::chooseFileToSave(const juce::String& title,
                                                               const juce::File& start,
                                                               const juce::String& patterns)
{
    // The last argument asks for the operating system's own dialog instead of JUCE's.
    juce::FileChooser chooser(title, start, patterns, true);
    if (!chooser.browseForFileToSave(true))
        return std::nullopt;
    return chooser.getResult();
}

std::optional<juce::File> NativeFileChoosers::chooseFileToOpen(const juce::String& title,
                                                               const juce::File& start,
                                                               const juce::String& patterns)
{
    juce::FileChooser chooser(title, start, patterns, true);
    if (!chooser.browseForFileToOpen())
        return std::nullopt;
    return chooser.getResult();
}
} // namespace tvrn::ui
