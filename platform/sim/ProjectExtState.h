#pragma once

#include <optional>
#include <string>
#include <string_view>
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
    struct Section
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
        bool operator==(const Section&) const = default;
    };
    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;

    std::vector<Section> entries;
};
} // namespace tvrn::sim
