// The LTC reader plug-in's saved state, as a host hands it back from a project anyone can edit.
#include "LtcSavedState.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
int depthOf(const juce::XmlElement& root)
{
    int deepest = 0;
    std::vector<std::pair<const juce::XmlElement*, int>> open{{&root, 1}};
    while (!open.empty())
    {
        const auto [element, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        // Text is kept as child elements of its own, which the reader does not descend into.
        for (const auto* child : element->getChildIterator())
            if (!child->isTextElement())
                open.emplace_back(child, depth + 1);
    }
    return deepest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto xml = tvrn::ltc::readSavedState(data, static_cast<int>(std::min<std::size_t>(size, INT_MAX)));
    if (xml == nullptr)
        return 0;
    // Whatever JUCE was given to read is no deeper than the check let through.
    if (depthOf(*xml) > tvrn::ltc::maximumStateDepth)
        std::abort();
    // As the processor restores it and saves it again.
    juce::ValueTree::fromXml(*xml).createXml();
    return 0;
}
