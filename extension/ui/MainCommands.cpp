/*
 * Turns menu item ids into actions. toolWindows makes the factories for the tool windows, the
 * constructor stores them beside the outside targets, and menu builds a model whose commands open
 * a factory's window in the slot for its id or call a target. The commands hold this object and
 * references to its factories, so it must stay in place while the model is used.
 */
#include "ui/MainCommands.h"

#include "ui/tools/RenumberCuesPanel.h"
#include "ui/tools/ToolWindows.h"

namespace tvrn::ui
{
MainCommands::MainCommands(Factories windowFactories, Targets commandTargets)
    : factories(std::move(windowFactories)), targets(std::move(commandTargets))
{
}

MainCommands::Factories MainCommands::toolWindows(ProjectReader& reader, ProjectWriter& writer,
                                                  std::function<void(const WriteResult&)> onResult)
{
    using Close = std::function<void()>;
    // Reader and writer are captured by reference and must outlive the factories; onResult is
    // copied into each one. A factory is handed onClose when it is called to make a window, and
    // passes it on to that window.
    Factories made;
    made.timecode = [&reader, &writer, onResult](Close onClose)
    { return dialogs::createTimecodeWindow(reader, writer, onResult, std::move(onClose)); };
    made.renumberCueLists = [&reader, &writer, onResult](Close onClose)
    { return dialogs::createRenumberCueListsWindow(reader, writer, onResult, std::move(onClose)); };
    made.renumberCues = [&reader, &writer, onResult](Close onClose)
    { return RenumberCuesPanel::createWindow(reader, writer, onResult, std::move(onClose)); };
    made.moveMarkers = [&reader, &writer, onResult](Close onClose)
    { return dialogs::createMoveMarkersWindow(reader, writer, onResult, std::move(onClose)); };
    // The flag picks the direction of the shared converter window: true here, false for
    // cuesToMarkers.
    made.markersToCues = [&reader, &writer, onResult](Close onClose)
    { return dialogs::createConvertMarkersWindow(reader, writer, true, onResult, std::move(onClose)); };
    made.cuesToMarkers = [&reader, &writer, onResult](Close onClose)
    { return dialogs::createConvertMarkersWindow(reader, writer, false, onResult, std::move(onClose)); };
    return made;
}

ToolWindowSlot* MainCommands::slot(int itemId)
{
    switch (itemId)
    {
    case MainMenu::timecodeWindow:
        return &timecodeWindow;
    case MainMenu::renumberCueLists:
        return &renumberCueListsWindow;
    case MainMenu::renumberCues:
        return &renumberCuesWindow;
    case MainMenu::moveMarkers:
        return &moveMarkersWindow;
    case MainMenu::markersToCues:
        // The two directions have separate slots, so one does not take the other's place.
        return &convertMarkersWindow;
    case MainMenu::cuesToMarkers:
        return &convertCuesWindow;
    default:
        return nullptr;
    }
}

MainMenu MainCommands::menu()
{
    // Makes the command that opens one tool window. An empty factory turns it into a no-op. The
    // slot is used without a null check, so each id given here needs its case in slot().
    const auto opening = [this](int id, const ToolWindowSlot::Factory& factory)
    {
        return [this, id, &factory]
        {
            if (factory)
                slot(id)->open(factory);
        };
    };
    // Targets are copied as they are now: replacing one in targets later would not change a menu
    // already built.
    MainMenu::Commands commands{
        {MainMenu::timecodeWindow, opening(MainMenu::timecodeWindow, factories.timecode)},
        {MainMenu::renumberCueLists, opening(MainMenu::renumberCueLists, factories.renumberCueLists)},
        {MainMenu::importData, targets.importData},
        {MainMenu::exportData, targets.exportData},
        {MainMenu::preferences, targets.preferences},
        {MainMenu::addCue, targets.addCue},
        {MainMenu::renumberCues, opening(MainMenu::renumberCues, factories.renumberCues)},
        {MainMenu::quantizeCues, targets.quantizeCues},
        {MainMenu::moveMarkers, opening(MainMenu::moveMarkers, factories.moveMarkers)},
        {MainMenu::markersToCues, opening(MainMenu::markersToCues, factories.markersToCues)},
        {MainMenu::cuesToMarkers, opening(MainMenu::cuesToMarkers, factories.cuesToMarkers)},
        {MainMenu::gma3Sync, targets.toggleGma3Sync},
        {MainMenu::liveCapture, targets.toggleLiveCapture},
        {MainMenu::artNetTimecode, targets.toggleArtNet},
        {MainMenu::trackVisibility, targets.toggleTrackVisibility},
        {MainMenu::onlineManual, targets.openManual},
        {MainMenu::about, targets.showAbout},
    };
    // Ticks are callables, so the open state can be asked afresh rather than fixed when the menu
    // is built.
    MainMenu::Ticks ticks{{MainMenu::gma3Sync, targets.gma3SyncOpen},
                          {MainMenu::liveCapture, targets.liveCaptureOpen},
                          {MainMenu::artNetTimecode, targets.artNetOpen},
                          {MainMenu::trackVisibility, targets.trackVisibilityOpen}};
    return MainMenu(std::move(commands), std::move(ticks));
}
} // namespace tvrn::ui
