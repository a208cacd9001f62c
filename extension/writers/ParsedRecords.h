#pragma once
// Stored texts parsed as JSON objects, or decoded as cue records, kept from one reconciliation batch
// to the next by the batch's owner: parsing is a function of the text alone, so a text read again is
// not parsed again. The parsed objects are shared, so nothing may change one in place (the repairs
// clone a record before they edit it). What none of the last few batches asked for is dropped, so
// the memory follows the project. Cue records another reader decoded already (the refresh pass's
// reading of the project) are taken from it, found by their key and exact text. Message thread only.

#include "model/LegacySchema.h"
#include "model/RecordDecoder.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <memory>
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
    // The text, stored under the key, decoded as a cue record (legacy::decodeCueRecord) without JUCE
    // values between; null when it is no JSON object.
    std::shared_ptr<const legacy::CueRecordValues> cue(const std::string& key, const std::string& text,
                                                       int& parsed);
    // The cue record another reader decoded from this text under the key; null when it has none.
    using DecodedCues = std::function<std::shared_ptr<const legacy::CueRecordValues>(
        const std::string& key, const std::string& text)>;
    void takeCuesFrom(DecodedCues decoded) { elsewhere = std::move(decoded); }
    // What the other reader decoded, parsing nothing here; null when it has none.
    std::shared_ptr<const legacy::CueRecordValues> decodedElsewhere(const std::string& key,
                                                                    const std::string& text) const
    {
        return elsewhere ? elsewhere(key, text) : nullptr;
    }
    // A batch ended: drops what none of the last batches asked for, looking once every so many.
    void forgetUnused();
    // The texts kept.
    std::size_t size() const { return kept.size(); }

private:
    struct Entry
    {
        std::optional<std::optional<juce::var>> value;
        std::optional<std::shared_ptr<const legacy::CueRecordValues>> cue;
        // The last batch that asked for it.
        std::size_t used = 0;
    };
    Entry& entry(const std::string& text);

    std::size_t keptBatches;
    std::size_t batch = 0;
    std::size_t looked = 0;
    std::unordered_map<std::string, Entry> kept;
    RecordDecoder decoder;
    DecodedCues elsewhere;
};
} // namespace tvrn
