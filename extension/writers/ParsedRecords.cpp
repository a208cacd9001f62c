/*
 * Keeps parse results by exact text, failures included, and stamps them with the batch that last
 * asked. The owner calls forgetUnused once after a batch, which moves the batch number on and now
 * and then sweeps out old texts.
 */
#include "writers/ParsedRecords.h"

namespace tvrn
{
ParsedRecords::Entry& ParsedRecords::entry(const std::string& text)
{
    auto& found = kept[text];
    found.used = batch;
    return found;
}

std::optional<juce::var> ParsedRecords::parse(const std::string& text, int& parsed)
{
    auto& found = entry(text);
    if (!found.value)
    {
        ++parsed;
        found.value = legacy::parseObject(text);
    }
    return *found.value;
}

std::shared_ptr<const legacy::CueRecordValues> ParsedRecords::cue(const std::string& key,
                                                                  const std::string& text, int& parsed)
{
    if (elsewhere)
        if (auto decoded = elsewhere(key, text))
            return decoded;
    auto& found = entry(text);
    if (!found.cue)
    {
        ++parsed;
        found.cue = decoder.cue(text);
    }
    return *found.cue;
}

void ParsedRecords::forgetUnused()
{
    // Tens of thousands of texts: gone through once every keptBatches batches, not after each.
    if (batch + 1 - looked >= keptBatches)
    {
        looked = batch + 1;
        // With keptBatches 4 the sweeps come in batches 3, 7, 11; the one in batch 7 drops texts
        // last used in batch 3 or earlier.
        std::erase_if(kept, [this](const auto& entry) { return entry.second.used + keptBatches <= batch; });
    }
    ++batch;
}
} // namespace tvrn
