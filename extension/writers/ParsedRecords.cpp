#include "writers/ParsedRecords.h"

#include "model/LegacySchema.h"

namespace tvrn
{
std::optional<juce::var> ParsedRecords::parse(const std::string& text, int& parsed)
{
    const auto found = kept.find(text);
    if (found != kept.end())
    {
        found->second.used = batch;
        return found->second.value;
    }
    ++parsed;
    auto value = legacy::parseObject(text);
    kept.emplace(text, Entry{value, batch});
    return value;
}

void ParsedRecords::forgetUnused()
{
    // Tens of thousands of texts: gone through once every keptBatches batches, not after each.
    if (batch + 1 - looked >= keptBatches)
    {
        looked = batch + 1;
        std::erase_if(kept, [this](const auto& entry) { return entry.second.used + keptBatches <= batch; });
    }
    ++batch;
}
} // namespace tvrn
