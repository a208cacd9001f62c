#pragma once

#include "reaper/ReaperPlugin.h"
#include "sim/FaultPlan.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sim
{
struct Registration
{
    std::string name;
    void* info = nullptr;
    int result = 0;
};

// What extensions registered through the plug-in record's Register, and the hooks in force.
class Registrations
{
public:
    explicit Registrations(FaultPlan& plan) : faults(plan) {}

    // REAPER's Register: "command_id" answers a stable id per name, "-name" withdraws,
    // "<accelerator" goes to the front of the key queue, "accelerator" to the back.
    // A refusal (function "Register", key = the name) answers 0.
    int add(const char* name, void* info);

    const std::vector<Registration>& log() const { return entries; }
    std::vector<std::string> names() const;
    void clearLog() { entries.clear(); }

    // The registered records of one kind ("hookcommand2", "projectconfig", ...), in order.
    std::vector<void*> active(std::string_view kind) const;
    // The key hooks, front of the queue first.
    const std::vector<accelerator_register_t*>& keyQueue() const { return keys; }
    // Everything registered and not withdrawn, key hooks included (command ids excepted).
    int activeCount() const { return static_cast<int>(hooks.size() + keys.size()); }
    // The kinds of what activeCount counts, in registration order, key hooks last as "accelerator".
    std::vector<std::string> activeNames() const;
    int commandId(std::string_view commandName) const;
    std::string commandName(int id) const;

    static constexpr int firstCommandId = 50000;

private:
    int addCommandId(const char* commandName);
    int withdraw(std::string_view kind, void* info);

    FaultPlan& faults;
    std::vector<Registration> entries;
    std::vector<std::pair<std::string, void*>> hooks;
    std::vector<accelerator_register_t*> keys;
    std::map<std::string, int, std::less<>> commandIds;
};
} // namespace tvrn::sim
