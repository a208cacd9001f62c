#pragma once
// What the main window's menu items do: the tool windows it keeps in its own slots (one window
// each, brought to the front when chosen again), and the targets outside it (dialogs, the host's
// windows, the browser) handed in as callables. Builds the menu bar's model over them. Message
// thread only.

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "ui/MainMenu.h"
#include "ui/ToolWindowSlot.h"

#include <functional>

namespace tvrn::ui
{
class MainCommands
{
public:
    struct Factories
    {
        ToolWindowSlot::Factory timecode;
        ToolWindowSlot::Factory renumberCueLists;
        ToolWindowSlot::Factory renumberCues;
        ToolWindowSlot::Factory moveMarkers;
        ToolWindowSlot::Factory markersToCues;
        ToolWindowSlot::Factory cuesToMarkers;
    };

    struct Targets
    {
        std::function<void()> importData;
        std::function<void()> exportData;
        std::function<void()> preferences;
        std::function<void()> addCue;
        std::function<void()> quantizeCues;
        std::function<void()> toggleGma3Sync;
        std::function<void()> toggleLiveCapture;
        std::function<void()> toggleArtNet;
        std::function<void()> toggleTrackVisibility;
        std::function<void()> openManual;
        std::function<void()> showAbout;
        std::function<bool()> gma3SyncOpen;
        std::function<bool()> liveCaptureOpen;
        std::function<bool()> artNetOpen;
        std::function<bool()> trackVisibilityOpen;
    };

    MainCommands(Factories factories, Targets targets);

    // The extension's tool windows, each reporting its writes to onResult.
    static Factories toolWindows(ProjectReader& reader, ProjectWriter& writer,
                                 std::function<void(const WriteResult&)> onResult);

    // The menu bar model over this object, which must outlive it.
    MainMenu menu();
    // The slot of a tool-window item; null for other ids.
    ToolWindowSlot* slot(int itemId);

private:
    Factories factories;
    Targets targets;
    ToolWindowSlot renumberCuesWindow;
    ToolWindowSlot renumberCueListsWindow;
    ToolWindowSlot timecodeWindow;
    ToolWindowSlot moveMarkersWindow;
    ToolWindowSlot convertMarkersWindow;
    ToolWindowSlot convertCuesWindow;
};
} // namespace tvrn::ui
