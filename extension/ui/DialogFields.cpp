#include "ui/DialogFields.h"

#include "ui/ValueFields.h"

namespace tvrn::ui
{
namespace
{
constexpr char const* timecodeBox = "timecode";
constexpr char const* regionBox = "region";
} // namespace

void addChoice(juce::AlertWindow& form, juce::String const& name, juce::String const& label,
               juce::StringArray const& items, int selectedId)
{
    form.addComboBox(name, items, label);
    if (auto* box = form.getComboBoxComponent(name))
        box->setSelectedId(selectedId, juce::dontSendNotification);
}

int selectedChoiceId(juce::AlertWindow& form, juce::String const& name)
{
    auto const* box = form.getComboBoxComponent(name);
    return box != nullptr ? box->getSelectedId() : 1;
}

std::vector<std::string> addTimecodeChoice(juce::AlertWindow& form, std::vector<Timecode> const& timecodes,
                                           std::string const& currentGuid)
{
    juce::StringArray items{"No timecode"};
    std::vector<std::string> guids{""};
    int selected = 1;
    for (auto const& timecode : timecodes)
    {
        items.add(displayNumber(timecode.number) + juce::String::fromUTF8(" \xc2\xb7 ") +
                  juce::String::fromUTF8(timecode.name.c_str()));
        guids.push_back(timecode.guid);
        if (!currentGuid.empty() && timecode.guid == currentGuid && selected == 1)
            selected = items.size();
    }
    addChoice(form, timecodeBox, "Timecode", items, selected);
    return guids;
}

std::string selectedTimecodeGuid(juce::AlertWindow& form, std::vector<std::string> const& guids)
{
    auto const* box = form.getComboBoxComponent(timecodeBox);
    if (box == nullptr)
        return guids.empty() ? std::string() : guids.front();
    auto const id = box->getSelectedId();
    if (id <= 0 || static_cast<size_t>(id) > guids.size())
        return {};
    return guids[static_cast<size_t>(id) - 1];
}

void addRegionChoice(juce::AlertWindow& form, std::vector<RegionInfo> const& regions)
{
    juce::StringArray items;
    for (auto const& region : regions)
        items.add(juce::String::fromUTF8(region.name.c_str()));
    if (items.isEmpty())
        items.add("No regions available");
    addChoice(form, regionBox, "Region", items, 1);
}

std::optional<RegionInfo> resolveRegionChoice(juce::AlertWindow& form, std::vector<RegionInfo> const& regions)
{
    auto const id = selectedChoiceId(form, regionBox);
    if (regions.empty() || id <= 0 || static_cast<size_t>(id) > regions.size())
        return std::nullopt;
    return regions[static_cast<size_t>(id) - 1];
}

juce::File fileChooserStartFolder(ProjectReader const& reader, juce::String const& fileName)
{
    auto folder = reader.projectDirectory();
    if (folder == juce::File())
        folder = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return fileName.isEmpty() ? folder : folder.getChildFile(fileName);
}
} // namespace tvrn::ui
