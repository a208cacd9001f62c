#pragma once
// The regions behind a tool window's region choice, kept as REAPER has them: a new number of regions
// refills the choice and chooses the first; the same number with any region renamed, moved or
// renumbered refills it keeping the chosen id, so that a click always acts on the bounds shown.
// Message thread only.

#include "model/ProjectSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace tvrn::ui::dialogs
{
class RegionChoice
{
public:
    explicit RegionChoice(juce::ComboBox& shownIn) : choice(shownIn) {}

    void update(std::vector<RegionInfo> regions);
    // The chosen region, none when the chosen id lies outside the held list.
    std::optional<RegionInfo> chosen() const;
    const std::vector<RegionInfo>& regions() const { return held; }

private:
    void fill(int chosenId);

    juce::ComboBox& choice;
    std::vector<RegionInfo> held;
};
} // namespace tvrn::ui::dialogs
