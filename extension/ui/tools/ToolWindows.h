#pragma once
// The tool windows the main window opens from its menus: Timecode, Renumber CueLists, Move Markers and
// the two Convert windows. Each reports every write to onResult and runs onClose from its close
// button; the caller owns the window and destroys it later, never inside onClose. Message thread only.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace tvrn::ui::dialogs
{
using ToolResultCallback = std::function<void(const WriteResult&)>;

std::unique_ptr<juce::DocumentWindow> createTimecodeWindow(ProjectReader& reader, ProjectWriter& writer,
                                                           ToolResultCallback onResult,
                                                           std::function<void()> onClose);
std::unique_ptr<juce::DocumentWindow> createRenumberCueListsWindow(ProjectReader& reader,
                                                                   ProjectWriter& writer,
                                                                   ToolResultCallback onResult,
                                                                   std::function<void()> onClose);
std::unique_ptr<juce::DocumentWindow> createMoveMarkersWindow(ProjectReader& reader, ProjectWriter& writer,
                                                              ToolResultCallback onResult,
                                                              std::function<void()> onClose);
// Convert Markers into Cues when markersToCues, else Convert Cues into Markers.
std::unique_ptr<juce::DocumentWindow> createConvertMarkersWindow(ProjectReader& reader, ProjectWriter& writer,
                                                                 bool markersToCues,
                                                                 ToolResultCallback onResult,
                                                                 std::function<void()> onClose);
} // namespace tvrn::ui::dialogs
