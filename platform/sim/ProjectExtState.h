#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tvrn::sim
{
// A project's extension state: sections of keys and values, exact bytes, case-sensitive,
// enumerated in insertion order.
class ProjectExtState
{
public:
    // An empty value deletes the key; an empty key deletes the whole section.
    void set(std::string_view section, std::string_view key, std::string_view value);
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    std::optional<std::pair<std::string, std::string>> at(std::string_view section, int index) const;
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;
    void clear() { entries.clear(); }

    bool operator==(const ProjectExtState&) const = default;

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    struct Section
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
        // Position of each key in values, so that a project with many thousands of records is
        // looked up as fast as REAPER does it.
        std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> positions;
        bool operator==(const Section& other) const { return name == other.name && values == other.values; }
    };
    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;

    std::vector<Section> entries;
};
} // namespace tvrn::sim
