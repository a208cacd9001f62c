/*
 * Compares the regions it is given with the held copy and rebuilds the combo box only when they
 * differ, so unchanged regions leave the box untouched.
 */
#include "ui/tools/RegionChoice.h"

namespace tvrn::ui::dialogs
{
namespace
{
bool same(const RegionInfo& a, const RegionInfo& b)
{
    return a.name == b.name && a.start == b.start && a.end == b.end && a.number == b.number;
}

bool sameRegions(const std::vector<RegionInfo>& a, const std::vector<RegionInfo>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}
} // namespace

void RegionChoice::update(std::vector<RegionInfo> regions)
{
    if (regions.size() != held.size())
    {
        held = std::move(regions);
        fill(1);
    }
    else if (!sameRegions(regions, held))
    {
        // held must be replaced first, as fill() reads it; the chosen id is read before fill()
        // clears the box.
        held = std::move(regions);
        fill(choice.getSelectedId());
    }
}

void RegionChoice::fill(int chosenId)
{
    choice.clear(juce::dontSendNotification);
    for (size_t i = 0; i < held.size(); ++i)
        choice.addItem(juce::String::fromUTF8(held[i].name.c_str()), static_cast<int>(i) + 1);
    if (!held.empty())
        choice.setSelectedId(chosenId, juce::dontSendNotification);
}

// Id 0, nothing chosen, fails the range test; id 1 is held[0].
std::optional<RegionInfo> RegionChoice::chosen() const
{
    const int id = choice.getSelectedId();
    if (id < 1 || id > static_cast<int>(held.size()))
        return std::nullopt;
    return held[static_cast<size_t>(id - 1)];
}
} // namespace tvrn::ui::dialogs
