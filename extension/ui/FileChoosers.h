#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace tvrn::ui
{
// Where the main window asks the user for a file: the native choosers, or a script in tests.
// Message thread only.
class FileChoosers
{
public:
    virtual ~FileChoosers() = default;
    // A file to write; asks before overwriting one. None when the user cancels.
    virtual std::optional<juce::File> chooseFileToSave(const juce::String& title, const juce::File& start,
                                                       const juce::String& patterns) = 0;
    // An existing file to read. None when the user cancels.
    virtual std::optional<juce::File> chooseFileToOpen(const juce::String& title, const juce::File& start,
                                                       const juce::String& patterns) = 0;
};

// The toolkit's native choosers, run modally.
class NativeFileChoosers : public FileChoosers
{
public:
    std::optional<juce::File> chooseFileToSave(const juce::String& title, const juce::File& start,
                                               const juce::String& patterns) override;
    std::optional<juce::File> chooseFileToOpen(const juce::String& title, const juce::File& start,
                                               const juce::String& patterns) override;
};
} // namespace tvrn::ui
