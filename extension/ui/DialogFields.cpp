/*
 * Adds combo boxes to an AlertWindow and turns the user's pick back into a timecode GUID or a
 * region. Item ids count from 1, so id n stands for element n - 1 of a vector. The caller
 * therefore keeps the GUIDs from addTimecodeChoice, or the region list given to addRegionChoice,
 * and passes the same one in the same order when the pick is read.
 */
#include "ui/DialogFields.h"

#include "ui/ValueFields.h"

namespace tvrn::ui
{
namespace
{
constexpr const char* timecodeBox = "timecode";
constexpr const char* regionBox = "region";
} // namespace

void addChoice(juce::AlertWindow& form, const juce::String& name, const juce::String& label,
               const juce::StringArray& items, int selectedId)
{
    form.addComboBox(name, items, label);
    if (auto* box = form.getComboBoxComponent(name))
        box->setSelectedId(selectedId, juce::dontSendNotification);
}

int selectedChoiceId(juce::AlertWindow& form, const juce::String& name)
{
    const auto* box = form.getComboBoxComponent(name);
    return box != nullptr ? box->getSelectedId() : 1;
}

std::vector<std::string> addTimecodeChoice(juce::AlertWindow& form, const std::vector<Timecode>& timecodes,
                                           const std::string& currentGuid)
{
    juce::StringArray items{"No timecode"};
    std::vector<std::string> guids{""};
    int selected = 1;
    for (const auto& timecode : timecodes)
    {
        items.add(displayNumber(timecode.number) + juce::String::fromUTF8(" \xc2\xb7 ") +
                  juce::String::fromUTF8(timecode.name.c_str()));
        guids.push_back(timecode.guid);
        // The item is already in the list, so its size is the item's id: the first timecode makes
        // it 2, matching guids[1]. Testing for 1 keeps the first match if a GUID occurs twice.
        if (!currentGuid.empty() && timecode.guid == currentGuid && selected == 1)
            selected = items.size();
    }
    addChoice(form, timecodeBox, "Timecode", items, selected);
    return guids;
}

std::string selectedTimecodeGuid(juce::AlertWindow& form, const std::vector<std::string>& guids)
{
    const auto* box = form.getComboBoxComponent(timecodeBox);
    if (box == nullptr)
        return guids.empty() ? std::string() : guids.front();
    const auto id = box->getSelectedId();
    // Id 0 means nothing is selected. With three GUIDs, id 3 gives guids[2] and id 4 gives an
    // empty string.
    if (id <= 0 || static_cast<size_t>(id) > guids.size())
        return {};
    return guids[static_cast<size_t>(id) - 1];
}

void addRegionChoice(juce::AlertWindow& form, const std::vector<RegionInfo>& regions)
{
    juce::StringArray items;
    for (const auto& region : regions)
        items.add(juce::String::fromUTF8(region.name.c_str()));
    if (items.isEmpty())
        items.add("No regions available");
    addChoice(form, regionBox, "Region", items, 1);
}

std::optional<RegionInfo> resolveRegionChoice(juce::AlertWindow& form, const std::vector<RegionInfo>& regions)
{
    const auto id = selectedChoiceId(form, regionBox);
    // With no regions the placeholder still has id 1 but no region behind it, so the result is
    // empty.
    if (regions.empty() || id <= 0 || static_cast<size_t>(id) > regions.size())
        return std::nullopt;
    return regions[static_cast<size_t>(id) - 1];
}

juce::File fileChooserStartFolder(const ProjectReader& reader, const juce::String& fileName)
{
    auto folder = reader.projectDirectory();
    if (folder == juce::File())
        folder = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return fileName.isEmpty() ? folder : folder.getChildFile(fileName);
}
} // namespace tvrn::ui
