// Lines of REAPER's undo states as they come back on undo and redo, one per input line, followed by a
// read of the project whose records they restored.
#include "host/Log.h"
#include "host/ReaperApi.h"
#include "host/UndoConfig.h"
#include "model/ProjectReader.h"
#include "sim/LineContext.h"
#include "sim/SimReaper.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace tvrn;
using Entries = std::vector<std::pair<std::string, std::string>>;

struct Host
{
    Host()
    {
        // The simulator's call log would grow with every run.
        sim.calls().setRecording(false);
        if (!host::registerUndoConfig(sim.pluginInfo(), api))
            std::abort();
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
};

void restore(const std::string& line)
{
    host::processUndoExtensionLine(line.c_str(), nullptr, true, nullptr);
}

std::vector<Entries> undoSectionEntries(const ReaperApi& api)
{
    std::vector<Entries> out;
    for (const char* section : host::undoSections)
    {
        Entries entries;
        std::string key;
        std::string value;
        for (int i = 0; api.enumProjectExtState(nullptr, section, i, key, value); ++i)
            entries.emplace_back(key, value);
        out.push_back(std::move(entries));
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host reaper;
    for (std::size_t index = 0; index < host::undoSections.size(); ++index)
        restore("TVRN_UNDO_V1 CLEAR " + std::to_string(index));

    const std::string text(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= text.size();)
    {
        const auto end = std::min(text.find('\n', start), text.size());
        restore(text.substr(start, end - start));
        start = end + 1;
    }
    ProjectReader(reaper.api).readCurrentProject();

    // An undo state saved now must give back exactly what is there.
    const auto restored = undoSectionEntries(reaper.api);
    sim::LineContext saved;
    host::saveUndoExtensionConfig(&saved, true, nullptr);
    for (const auto& line : saved.lines())
        restore(line);
    if (undoSectionEntries(reaper.api) != restored)
        std::abort();
    return 0;
}
