/*
 * Takes registration requests by kind name and keeps them in three stores: key hooks in a queue,
 * command ids in a map, and everything else as pairs of kind and pointer. Each request passes
 * through add, which picks the store or the withdrawal and then logs the outcome, failures
 * included. The log is separate from the stores, so clearing it leaves the hooks in force. Command
 * ids are not withdrawn, and the numbering depends on that.
 */
#include "sim/Registrations.h"

#include <algorithm>

namespace tvrn::sim
{
int Registrations::add(const char* name, void* info)
{
    const std::string kind = name == nullptr ? "" : name;
    int result = 0;
    // The keys are views into kind and info, so both must outlive the consume call. A command id
    // adds its own name as a key, which lets a fault plan refuse one command alone.
    std::vector<std::string_view> faultKeys = {kind};
    if (kind == "command_id" && info != nullptr)
        faultKeys.push_back(static_cast<const char*>(info));
    // An empty name fails without using up a planned fault. The test also precedes withdrawal, so
    // a refused "-name" leaves its hook in force.
    if (kind.empty() || faults.consume("Register", faultKeys))
        result = 0;
    else if (kind.front() == '-')
        result = withdraw(std::string_view(kind).substr(1), info);
    else if (kind == "command_id")
        result = addCommandId(static_cast<const char*>(info));
    else if (kind == "<accelerator" || kind == "accelerator")
    {
        auto* hook = static_cast<accelerator_register_t*>(info);
        if (kind == "accelerator")
            keys.push_back(hook);
        else
            keys.insert(keys.begin(), hook);
        result = 1;
    }
    else
    {
        hooks.emplace_back(kind, info);
        result = 1;
    }
    entries.push_back({kind, info, result});
    return result;
}

int Registrations::addCommandId(const char* commandName)
{
    if (commandName == nullptr || commandName[0] == '\0')
        return 0;
    const auto it = commandIds.find(commandName);
    if (it != commandIds.end())
        return it->second;
    // The map's size serves as the counter: the first name gets 50000, the second 50001. Removing
    // an entry would let a later name receive an id already in use.
    const int id = firstCommandId + static_cast<int>(commandIds.size());
    commandIds.emplace(commandName, id);
    return id;
}

int Registrations::withdraw(std::string_view kind, void* info)
{
    // A key hook is withdrawn as "-accelerator" from either end of the queue; REAPER knows no
    // "-<accelerator".
    if (kind == "accelerator")
    {
        const auto it = std::find(keys.begin(), keys.end(), static_cast<accelerator_register_t*>(info));
        if (it == keys.end())
            return 0;
        // Only the first match goes, so a hook queued twice must be withdrawn twice.
        keys.erase(it);
        return 1;
    }
    // Kind and pointer must both match, so the same pointer registered under another kind stays.
    const auto it = std::find_if(hooks.begin(), hooks.end(),
                                 [&](const auto& h) { return h.first == kind && h.second == info; });
    if (it == hooks.end())
        return 0;
    hooks.erase(it);
    return 1;
}

std::vector<std::string> Registrations::names() const
{
    std::vector<std::string> out;
    for (const auto& r : entries)
        out.push_back(r.name);
    return out;
}

std::vector<std::string> Registrations::activeNames() const
{
    std::vector<std::string> out;
    for (const auto& hook : hooks)
        out.push_back(hook.first);
    // The queue does not record which end a hook was added at, so both kinds are listed alike.
    out.insert(out.end(), keys.size(), "accelerator");
    return out;
}

std::vector<void*> Registrations::active(std::string_view kind) const
{
    std::vector<void*> out;
    for (const auto& [k, info] : hooks)
        if (k == kind)
            out.push_back(info);
    return out;
}

int Registrations::commandId(std::string_view commandName) const
{
    const auto it = commandIds.find(commandName);
    return it == commandIds.end() ? 0 : it->second;
}

std::string Registrations::commandName(int id) const
{
    // The map is keyed by name, so an id needs a walk. Ids are unique, so the first match is the
    // only one.
    for (const auto& [name, value] : commandIds)
        if (value == id)
            return name;
    return {};
}
} // namespace tvrn::sim
