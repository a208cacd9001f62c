/*
 * Renders logged calls as text and answers queries by scanning the log from its oldest entry.
 * Names and texts are compared whole and with case.
 */
#include "sim/CallLog.h"

#include <algorithm>

namespace tvrn::sim
{
std::string Call::text() const
{
    std::string out = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        out += (i == 0 ? "" : ", ") + args[i];
    return out + ")";
}

// Leaves the counter behind `callsMade` alone; `note` advances that separately.
void CallLog::record(Call call)
{
    entries.push_back(std::move(call));
}

std::vector<Call> CallLog::to(std::string_view name) const
{
    std::vector<Call> found;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                 [name](const Call& c) { return c.name == name; });
    return found;
}

int CallLog::count(std::string_view name) const
{
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [name](const Call& c) { return c.name == name; }));
}

std::vector<std::string> CallLog::texts(std::string_view name) const
{
    std::vector<std::string> out;
    // An empty name selects every call here, whereas `to` and `count` compare it like any other
    // name.
    for (const auto& call : entries)
        if (name.empty() || call.name == name)
            out.push_back(call.text());
    return out;
}

// The arguments count too: "EnumProjects" alone does not find "EnumProjects(-1, <buf>, 4096)".
bool CallLog::contains(std::string_view callText) const
{
    return std::any_of(entries.begin(), entries.end(),
                       [callText](const Call& c) { return c.text() == callText; });
}
} // namespace tvrn::sim
