/*
 * Moves cue list data between the project and files the user picks. Both directions return nothing
 * when the chooser is cancelled, and otherwise an outcome whose kind says what happened and whose
 * result carries the message.
 */
#include "ui/CueListDataFiles.h"

#include "model/CueListDataCodec.h"
#include "ui/DialogFields.h"

namespace tvrn::ui
{
CueListDataFiles::CueListDataFiles(const ProjectReader& projectReader, const ProjectWriter& projectWriter,
                                   FileChoosers& fileChoosers)
    : reader(projectReader), writer(projectWriter), choosers(fileChoosers)
{
}

std::optional<CueListDataFiles::Outcome> CueListDataFiles::exportCueListData() const
{
    const auto file = choosers.chooseFileToSave(
        "Export .cueListData", fileChooserStartFolder(reader, "Export.cueListData"), "*.cueListData");
    if (!file)
        return std::nullopt;
    // Built only after a file is chosen, so cancelling costs no project read.
    const auto text = legacy::exportFileText(reader.buildExportPayload());
    // Written as given: the text carries its own CR LF line ends.
    if (!file->replaceWithText(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), false,
                               false, nullptr))
        return Outcome{Kind::exportFailed, WriteResult::failure("Could not write the export file")};
    return Outcome{Kind::exported, WriteResult::success("Exported to " + file->getFileName().toStdString())};
}

std::optional<CueListDataFiles::Outcome> CueListDataFiles::importCueListData() const
{
    const auto file = choosers.chooseFileToOpen("Import .cueListData", fileChooserStartFolder(reader, {}),
                                                "*.cueListData;*.json");
    if (!file)
        return std::nullopt;
    juce::MemoryBlock bytes;
    std::optional<juce::var> payload;
    // A missing, unreadable or unrecognised file leaves payload empty alike. The size is passed
    // along because the bytes have no terminating zero.
    if (file->existsAsFile() && file->loadFileAsData(bytes))
        payload =
            legacy::readExportFile(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()));
    // Returns before the writer is called, so a refused file changes nothing in the project.
    if (!payload)
        return Outcome{Kind::importRefused, WriteResult::failure(legacy::invalidExportFileMessage)};
    auto result = writer.importCueListData(*payload);
    // The braces evaluate from left to right, so result.ok is read before result is moved from.
    return Outcome{result.ok ? Kind::imported : Kind::importRefused, std::move(result)};
}
} // namespace tvrn::ui
