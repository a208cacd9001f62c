#pragma once

#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "ui/FileChoosers.h"

#include <optional>

namespace tvrn::ui
{
// File > Export and File > Import of the main window: the project's cue-list data written to and
// read from a ".cueListData" file the user chooses. Message thread only.
class CueListDataFiles
{
public:
    enum class Kind
    {
        exported,
        exportFailed,
        imported,
        importRefused
    };

    // What the main window shows: an export in muted text, a failure in the error colour, an
    // import's result as every write result.
    struct Outcome
    {
        Kind kind;
        WriteResult result;
    };

    CueListDataFiles(const ProjectReader& reader, const ProjectWriter& writer, FileChoosers& choosers);

    // None when the user cancels.
    std::optional<Outcome> exportCueListData() const;
    // None when the user cancels; a file that is no JSON object writes nothing.
    std::optional<Outcome> importCueListData() const;

private:
    const ProjectReader& reader;
    const ProjectWriter& writer;
    FileChoosers& choosers;
};
} // namespace tvrn::ui
