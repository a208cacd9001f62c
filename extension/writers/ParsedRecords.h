#pragma once
// Stored texts parsed as JSON objects, kept from one reconciliation batch to the next by the batch's
// owner: parsing is a function of the text alone, so a text read again is not parsed again. The
// parsed objects are shared, so nothing may change one in place (the repairs clone a record before
// they edit it). What none of the last few batches asked for is dropped, so the memory follows the
// project. Message thread only.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace tvrn
{
class ParsedRecords
{
public:
    // Keeps a text while one of the last batches (at least one) asked for it: an owner whose batches
    // look at some texts only every so many batches keeps them that long.
    explicit ParsedRecords(std::size_t batches = 1) : keptBatches(batches > 0 ? batches : 1) {}

    // The text as a JSON object (legacy::parseObject); parsed counts the texts parsed afresh.
    std::optional<juce::var> parse(const std::string& text, int& parsed);
    // A batch ended: drops what none of the last batches asked for, looking once every so many.
    void forgetUnused();
    std::size_t size() const { return kept.size(); }

private:
    struct Entry
    {
        std::optional<juce::var> value;
        // The last batch that asked for it.
        std::size_t used = 0;
    };
    std::size_t keptBatches;
    std::size_t batch = 0;
    std::size_t looked = 0;
    std::unordered_map<std::string, Entry> kept;
};
} // namespace tvrn
