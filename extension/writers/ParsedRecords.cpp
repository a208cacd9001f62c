#include "writers/ParsedRecords.h"

#include "model/LegacySchema.h"

namespace tvrn
{
std::optional<juce::var> ParsedRecords::parse(const std::string& text, int& parsed)
{
    const auto found = kept.find(text);
    if (found != kept.end())
    {
        found->second.used = true;
        return found->second.value;
    }
    ++parsed;
    auto value = legacy::parseObject(text);
    kept.emplace(text, Entry{value, true});
    return value;
}

void ParsedRecords::forgetUnused()
{
    for (auto at = kept.begin(); at != kept.end();)
    {
        if (!at->second.used)
        {
            at = kept.erase(at);
            continue;
        }
        at->second.used = false;
        ++at;
    }
}
} // namespace tvrn
