#pragma once

#include "model/ProjectReader.h"
#include "model/ProjectSnapshot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

// Choice boxes on a message box used as a small form; each box is addressed by its name.
namespace tvrn::ui
{
void addChoice(juce::AlertWindow& form, const juce::String& name, const juce::String& label,
               const juce::StringArray& items, int selectedId);
// 1 when the form has no box of that name.
int selectedChoiceId(juce::AlertWindow& form, const juce::String& name);

// The box "timecode": "No timecode", then each timecode; returns the GUID behind each item ("" for none).
std::vector<std::string> addTimecodeChoice(juce::AlertWindow& form, const std::vector<Timecode>& timecodes,
                                           const std::string& currentGuid);
std::string selectedTimecodeGuid(juce::AlertWindow& form, const std::vector<std::string>& guids);

// The box "region": one item per region, or "No regions available".
void addRegionChoice(juce::AlertWindow& form, const std::vector<RegionInfo>& regions);
std::optional<RegionInfo> resolveRegionChoice(juce::AlertWindow& form,
                                              const std::vector<RegionInfo>& regions);

// Where Import and Export choosers start: the project's folder, or the documents folder for an unsaved
// project; with fileName as a child when it is not empty.
juce::File fileChooserStartFolder(const ProjectReader& reader, const juce::String& fileName);
} // namespace tvrn::ui
