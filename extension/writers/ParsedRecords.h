#pragma once
// Stored texts parsed as JSON objects, kept from one reconciliation batch to the next by the batch's
// owner: parsing is a function of the text alone, so a text read again is not parsed again. The
// parsed objects are shared, so nothing may change one in place (the repairs clone a record before
// they edit it). What a batch did not ask for is dropped after it, so the memory follows the
// project. Message thread only.

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <unordered_map>

namespace tvrn
{
class ParsedRecords
{
public:
    // The text as a JSON object (legacy::parseObject); parsed counts the texts parsed afresh.
    std::optional<juce::var> parse(const std::string& text, int& parsed);
    // Drops what was not asked for since the last call.
    void forgetUnused();
    std::size_t size() const { return kept.size(); }

private:
    struct Entry
    {
        std::optional<juce::var> value;
        bool used = true;
    };
    std::unordered_map<std::string, Entry> kept;
};
} // namespace tvrn
