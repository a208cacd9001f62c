#include "sim/ProjectExtState.h"

#include <algorithm>

namespace tvrn::sim
{
namespace
{
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameFolded(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}
} // namespace

void ProjectExtState::Section::compact() const
{
    if (removed == 0)
        return;
    std::erase_if(values, [](const auto& entry) { return entry.first.empty(); });
    positions.clear();
    for (std::size_t i = 0; i < values.size(); ++i)
        positions.emplace(folded(values[i].first), i);
    removed = 0;
}

std::string ProjectExtState::folded(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

ProjectExtState::Section* ProjectExtState::find(std::string_view section)
{
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const Section& s) { return sameFolded(s.name, section); });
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
        std::erase_if(entries, [&](const Section& s) { return sameFolded(s.name, section); });
        return;
    }
    auto* s = find(section);
    if (s == nullptr)
    {
        if (value.empty())
            return;
        s = &entries.emplace_back(Section{std::string(section), {}, {}, 0});
    }
    const auto foldedKey = folded(key);
    const auto found = s->positions.find(foldedKey);
    if (value.empty())
    {
        if (found == s->positions.end())
            return;
        auto& slot = s->values[found->second];
        slot.first.clear();
        slot.second.clear();
        s->positions.erase(found);
        ++s->removed;
    }
    else if (found != s->positions.end())
        s->values[found->second].second = value;
    else
    {
        s->positions.emplace(foldedKey, s->values.size());
        s->values.emplace_back(std::string(key), std::string(value));
    }
}

std::optional<std::string> ProjectExtState::get(std::string_view section, std::string_view key) const
{
    if (const auto* s = find(section))
        if (const auto found = s->positions.find(folded(key)); found != s->positions.end())
            return s->values[found->second].second;
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> ProjectExtState::at(std::string_view section,
                                                                       int index) const
{
    const auto* entry = entryAt(section, index);
    return entry == nullptr ? std::nullopt : std::optional<std::pair<std::string, std::string>>(*entry);
}

const std::pair<std::string, std::string>* ProjectExtState::entryAt(std::string_view section, int index) const
{
    const auto* s = find(section);
    if (s == nullptr)
        return nullptr;
    s->compact();
    if (index < 0 || index >= static_cast<int>(s->values.size()))
        return nullptr;
    return &s->values[static_cast<std::size_t>(index)];
}

std::vector<std::string> ProjectExtState::keys(std::string_view section) const
{
    std::vector<std::string> out;
    if (const auto* s = find(section))
    {
        s->compact();
        for (const auto& kv : s->values)
            out.push_back(kv.first);
    }
    return out;
}

std::vector<std::string> ProjectExtState::sections() const
{
    std::vector<std::string> out;
    for (const auto& s : entries)
        if (s.live() > 0)
            out.push_back(s.name);
    return out;
}

int ProjectExtState::size(std::string_view section) const
{
    const auto* s = find(section);
    return s == nullptr ? 0 : s->live();
}
} // namespace tvrn::sim
