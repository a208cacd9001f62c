// An import file as the main window reads it from a file anyone can edit: read and checked, and when
// it is accepted, imported into an empty simulated project.
#include "host/ReaperApi.h"
#include "model/CueListDataCodec.h"
#include "model/CueListImport.h"
#include "model/ImportPayload.h"
#include "model/ProjectReader.h"
#include "sim/SimReaper.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

namespace
{
using namespace tvrn;

bool accepted(const juce::var& payload)
{
    return std::holds_alternative<ImportPayload>(readImportPayload(payload));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto payload = legacy::readExportFile(std::string(reinterpret_cast<const char*>(data), size));
    if (!payload || !accepted(*payload))
        return 0;
    sim::SimReaper sim;
    // As on a machine with the extension installed.
    sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
    sim.calls().setRecording(false);
    const ReaperApi api(sim.pluginInfo());
    const auto result = CueListImport(api).importCueListData(*payload);
    if (!result.ok && result.message != "Nothing to import (file empty, or every entry conflicted/skipped)" &&
        result.message.rfind("Import file: ", 0) != 0)
        std::abort();
    // What an import leaves exports into a file the import takes.
    const auto again =
        legacy::readExportFile(legacy::exportFileText(ProjectReader(api).buildExportPayload()));
    if (!again || !accepted(*again))
        std::abort();
    return 0;
}
