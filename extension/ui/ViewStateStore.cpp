/*
 * Writes single view choices to the current project and reads all three back when the project
 * identity changes.
 */
#include "ui/ViewStateStore.h"

#include <stdexcept>

namespace tvrn::ui
{
namespace
{
int readValue(const ReaperApi& api, ReaProject* project, const char* key, int low, int high, int fallback)
{
    const std::string text = api.projectExtState(project, ViewStateStore::section, key);
    if (text.empty())
        return fallback;
    try
    {
        const int value = std::stoi(text);
        return value >= low && value <= high ? value : fallback;
    }
    catch (const std::logic_error&)
    {
        // Text that is no number and a number too large for int both end here, as stoi's two
        // exceptions derive from logic_error.
        return fallback;
    }
}
} // namespace

void ViewStateStore::store(const char* key, int value) const
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return;
    if (api.setProjectExtState(project, section, key, std::to_string(value)))
        api.markProjectDirty(project);
}

std::optional<ViewStateStore::Values> ViewStateStore::restore(ReaProject* project,
                                                              const std::string& identity)
{
    // An empty restoredIdentity means nothing was restored yet, so an empty identity is never
    // treated as already seen.
    if (project == nullptr || (!restoredIdentity.empty() && restoredIdentity == identity))
        return std::nullopt;
    // Remembered even if no values are stored, so the defaults are handed out once too.
    restoredIdentity = identity;
    const Values defaults;
    Values values;
    values.filter = readValue(api, project, filterKey, 0, 2, defaults.filter);
    values.clock = readValue(api, project, clockKey, 0, 2, defaults.clock);
    values.frameRateIndex = readValue(api, project, frameRateKey, 0, 3, defaults.frameRateIndex);
    return values;
}
} // namespace tvrn::ui
