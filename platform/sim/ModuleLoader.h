#pragma once

#include "reaper/ReaperPlugin.h"

#include <string>
#include <vector>

namespace tvrn::sim
{
// Loads built extension modules the way REAPER does: dlopen, find ReaperPluginEntry, call it
// with the plug-in record; unloading calls it with null, then dlclose.
class ModuleLoader
{
public:
    using Entry = int (*)(HINSTANCE, reaper_plugin_info_t*);

    explicit ModuleLoader(reaper_plugin_info_t& pluginRecord) : record(pluginRecord) {}
    ~ModuleLoader() { unloadAll(); }
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // The entry's answer; -1 when the module cannot be opened or has no entry (see error()).
    // An entry that answers 0 is unloaded at once, without the null call, as REAPER does: whatever
    // it left registered then points into unloaded code. Any other answer keeps it loaded until it
    // is unloaded.
    int load(const std::string& path);
    // An entry linked into this program (a test's own build of the extension), loaded and unloaded
    // as a module's is: called with the record now and with null on unloading; nothing is opened or
    // closed.
    int loadLinked(Entry entry);
    // The most recently loaded module first; false when none is loaded.
    bool unloadLast();
    void unloadAll();
    int loadedCount() const { return static_cast<int>(modules.size()); }
    // Modules unloaded because their entry answered 0.
    int declinedCount() const { return declined; }
    const std::string& error() const { return lastError; }

private:
    struct Module
    {
        void* handle;
        Entry entry;
    };
    reaper_plugin_info_t& record;
    std::vector<Module> modules;
    std::string lastError;
    int declined = 0;
};
} // namespace tvrn::sim
