#include "host/PluginHost.h"

#include "host/ReaperApi.h"

#include <memory>

namespace tvrn::host
{
namespace
{
std::unique_ptr<ReaperApi> reaperApi;

bool registerExtension(reaper_plugin_info_t& record)
{
    reaperApi = std::make_unique<ReaperApi>(record);
    return reaperApi->isComplete();
}

void unregisterExtension()
{
    reaperApi.reset();
}
} // namespace

int pluginEntry(HINSTANCE, reaper_plugin_info_t* record)
{
    if (record == nullptr)
    {
        unregisterExtension();
        return 0;
    }
    if (record->caller_version != REAPER_PLUGIN_VERSION || record->GetFunc == nullptr)
        return 0;
    return registerExtension(*record) ? 1 : 0;
}
} // namespace tvrn::host
