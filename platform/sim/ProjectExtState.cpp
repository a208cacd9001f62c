#include "sim/ProjectExtState.h"

#include <algorithm>

namespace tvrn::sim
{
ProjectExtState::Section* ProjectExtState::find(std::string_view section)
{
    const auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Section& s) { return s.name == section; });
    return it == entries.end() ? nullptr : &*it;
}

const ProjectExtState::Section* ProjectExtState::find(std::string_view section) const
{
    return const_cast<ProjectExtState*>(this)->find(section);
}

void ProjectExtState::set(std::string_view section, std::string_view key, std::string_view value)
{
    if (key.empty())
    {
        std::erase_if(entries, [&](const Section& s) { return s.name == section; });
        return;
    }
    auto* s = find(section);
    if (s == nullptr)
    {
        if (value.empty())
            return;
        s = &entries.emplace_back(Section{std::string(section), {}});
    }
    const auto it =
        std::find_if(s->values.begin(), s->values.end(), [&](const auto& kv) { return kv.first == key; });
    if (value.empty())
    {
        if (it != s->values.end())
            s->values.erase(it);
    }
    else if (it != s->values.end())
        it->second = value;
    else
        s->values.emplace_back(std::string(key), std::string(value));
}

std::optional<std::string> ProjectExtState::get(std::string_view section, std::string_view key) const
{
    if (const auto* s = find(section))
        for (const auto& [k, v] : s->values)
            if (k == key)
                return v;
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> ProjectExtState::at(std::string_view section,
                                                                       int index) const
{
    const auto* s = find(section);
    if (s == nullptr || index < 0 || index >= static_cast<int>(s->values.size()))
        return std::nullopt;
    return s->values[static_cast<std::size_t>(index)];
}

std::vector<std::string> ProjectExtState::keys(std::string_view section) const
{
    std::vector<std::string> out;
    if (const auto* s = find(section))
        for (const auto& kv : s->values)
            out.push_back(kv.first);
    return out;
}

std::vector<std::string> ProjectExtState::sections() const
{
    std::vector<std::string> out;
    for (const auto& s : entries)
        if (!s.values.empty())
            out.push_back(s.name);
    return out;
}
} // namespace tvrn::sim
