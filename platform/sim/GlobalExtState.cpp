/*
 * Holds extension state in two maps: `live` for the running session and `saved` for what outlasts
 * it. Writes and removals always change `live` and touch `saved` only when asked to persist, so
 * the two can differ until `restart` copies `saved` back.
 */
#include "sim/GlobalExtState.h"

#include "sim/ProjectExtState.h"

namespace tvrn::sim
{
namespace
{
std::pair<std::string, std::string> keyOf(std::string_view section, std::string_view key)
{
    return {std::string(section), std::string(key)};
}
} // namespace

// As in REAPER's ini file.
bool GlobalExtState::CaselessLess::operator()(const std::pair<std::string, std::string>& a,
                                              const std::pair<std::string, std::string>& b) const
{
    // The section decides first and the key only breaks ties. ("Foo", "Bar") and ("foo", "BAR")
    // are therefore one entry.
    const auto sectionA = ProjectExtState::folded(a.first);
    const auto sectionB = ProjectExtState::folded(b.first);
    if (sectionA != sectionB)
        return sectionA < sectionB;
    return ProjectExtState::folded(a.second) < ProjectExtState::folded(b.second);
}

void GlobalExtState::set(std::string_view section, std::string_view key, std::string_view value, bool persist)
{
    // The session keeps the full text: "one\r\ntwo" stays whole here and is saved as "one".
    // Without `persist`, an older saved value remains and returns on `restart`.
    live[keyOf(section, key)] = std::string(value);
    // A persisted value is one ini line: what follows a line end does not come back.
    if (persist)
        saved[keyOf(section, key)] = std::string(value.substr(0, value.find_first_of("\r\n")));
}

void GlobalExtState::remove(std::string_view section, std::string_view key, bool persist)
{
    // Removed without `persist`, a saved value is gone only until `restart`.
    live.erase(keyOf(section, key));
    if (persist)
        saved.erase(keyOf(section, key));
}

const std::string* GlobalExtState::find(std::string_view section, std::string_view key) const
{
    // The pointer leads into the map's own entry, so setting other keys does not disturb it.
    const auto it = live.find(keyOf(section, key));
    return it == live.end() ? nullptr : &it->second;
}

std::optional<std::string> GlobalExtState::get(std::string_view section, std::string_view key) const
{
    const auto* value = find(section, key);
    return value == nullptr ? std::nullopt : std::optional<std::string>(*value);
}

// Reads `saved` alone, so a value set for this session only does not show.
std::optional<std::string> GlobalExtState::persisted(std::string_view section, std::string_view key) const
{
    const auto it = saved.find(keyOf(section, key));
    return it == saved.end() ? std::nullopt : std::optional<std::string>(it->second);
}
} // namespace tvrn::sim
