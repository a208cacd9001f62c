/*
 * Builds each tool window the same way: a translated title, a newly allocated content component
 * and the close callback go to createToolWindow, whose window is returned to the caller. The
 * content gets the reader, the writer and the result callback, so writes and their reports pass
 * through it and not through these functions.
 */
#include "ui/tools/ToolWindows.h"

#include "shared/Strings.h"
#include "ui/ToolWindow.h"
#include "ui/tools/ConvertMarkersContent.h"
#include "ui/tools/MoveMarkersContent.h"
#include "ui/tools/RenumberCueListsContent.h"
#include "ui/tools/TimecodeContent.h"

namespace tvrn::ui::dialogs
{
using i18n::StrId;
using i18n::tr;

// TimecodeContent keeps references to the reader and the writer, so both must outlive the window.
std::unique_ptr<juce::DocumentWindow> createTimecodeWindow(ProjectReader& reader, ProjectWriter& writer,
                                                           ToolResultCallback onResult,
                                                           std::function<void()> onClose)
{
    return createToolWindow(tr(StrId::timecodeTitle),
                            new TimecodeContent(reader, writer, std::move(onResult)), std::move(onClose));
}

std::unique_ptr<juce::DocumentWindow> createRenumberCueListsWindow(ProjectReader& reader,
                                                                   ProjectWriter& writer,
                                                                   ToolResultCallback onResult,
                                                                   std::function<void()> onClose)
{
    // The two callbacks are separate by-value parameters, each moved once, so the order in which
    // the arguments are evaluated does not matter.
    return createToolWindow(tr(StrId::renumberCueListsTitle),
                            new RenumberCueListsContent(reader, writer, std::move(onResult)),
                            std::move(onClose));
}

std::unique_ptr<juce::DocumentWindow> createMoveMarkersWindow(ProjectReader& reader, ProjectWriter& writer,
                                                              ToolResultCallback onResult,
                                                              std::function<void()> onClose)
{
    return createToolWindow(tr(StrId::moveMarkersTitle),
                            new MoveMarkersContent(reader, writer, std::move(onResult)), std::move(onClose));
}

std::unique_ptr<juce::DocumentWindow> createConvertMarkersWindow(ProjectReader& reader, ProjectWriter& writer,
                                                                 bool markersToCues,
                                                                 ToolResultCallback onResult,
                                                                 std::function<void()> onClose)
{
    // One flag picks both the title and the content's direction, so the two cannot disagree: true
    // gives the markers-to-cues title and passes true on.
    return createToolWindow(
        tr(markersToCues ? StrId::convertMarkersToCuesTitle : StrId::convertMarkersToMarkersTitle),
        new ConvertMarkersContent(reader, writer, markersToCues, std::move(onResult)), std::move(onClose));
}
} // namespace tvrn::ui::dialogs
