#pragma once
// File choosers for tests: each answers with the file set for it and notes what it was asked.

#include "ui/FileChoosers.h"

#include <optional>
#include <vector>

namespace tvrn::testing
{
class ScriptedFileChoosers : public ui::FileChoosers
{
public:
    struct Asked
    {
        juce::String title;
        juce::File start;
        juce::String patterns;
    };

    std::optional<juce::File> chooseFileToSave(const juce::String& title, const juce::File& start,
                                               const juce::String& patterns) override
    {
        asked.push_back({title, start, patterns});
        return answer;
    }
    std::optional<juce::File> chooseFileToOpen(const juce::String& title, const juce::File& start,
                                               const juce::String& patterns) override
    {
        asked.push_back({title, start, patterns});
        return answer;
    }

    // None: the user cancels.
    std::optional<juce::File> answer;
    std::vector<Asked> asked;
};
} // namespace tvrn::testing
