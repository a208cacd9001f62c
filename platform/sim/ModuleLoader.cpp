/*
 * Opens modules, or takes entries linked into the program, and keeps the ones whose entry answered
 * non-zero in load order. Both ways clear the last error and hand over the same plug-in record.
 * Unloading works from the back of the list.
 */
#include "sim/ModuleLoader.h"

#include <dlfcn.h>

namespace tvrn::sim
{
int ModuleLoader::load(const std::string& path)
{
    lastError.clear();
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps a
    // module's symbols from resolving those of modules loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // Read once into a variable: dlerror clears its message, so a second call would answer
        // null.
        const char* why = ::dlerror();
        lastError = why == nullptr ? "cannot open " + path : why;
        return -1;
    }
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, "ReaperPluginEntry"));
    if (entry == nullptr)
    {
        lastError = "no ReaperPluginEntry in " + path;
        ::dlclose(handle);
        return -1;
    }
    const int answer = entry(handle, &record);
    // REAPER unloads a module whose entry answers 0 and never calls that entry again.
    if (answer == 0)
    {
        ::dlclose(handle);
        ++declined;
        return answer;
    }
    modules.push_back({handle, entry});
    return answer;
}

int ModuleLoader::loadLinked(Entry entry)
{
    lastError.clear();
    modules.push_back({nullptr, entry});
    const int answer = entry(nullptr, &record);
    // As for a module: an entry that answered 0 is never called again.
    if (answer == 0)
    {
        modules.pop_back();
        ++declined;
    }
    return answer;
}

bool ModuleLoader::unloadLast()
{
    if (modules.empty())
        return false;
    // Copied and taken off the list before the null call, so loadedCount() no longer counts the
    // module while its entry runs.
    const Module module = modules.back();
    modules.pop_back();
    module.entry(module.handle, nullptr);
    if (module.handle != nullptr)
        ::dlclose(module.handle);
    return true;
}

void ModuleLoader::unloadAll()
{
    while (unloadLast())
    {
    }
}
} // namespace tvrn::sim
