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
// A project's extension state: sections of keys and values, exact bytes. As in REAPER, sections and
// keys compare without regard to (ASCII) case; a key keeps the case it was first written with, and
// entries keep the order they were first written in.
class ProjectExtState
{
public:
    // An empty value deletes the key; an empty key deletes the whole section.
    void set(std::string_view section, std::string_view key, std::string_view value);
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // The index-th entry with its key as first written.
    std::optional<std::pair<std::string, std::string>> at(std::string_view section, int index) const;
    // The same without a copy; null past the last entry. Valid until the next change.
    const std::pair<std::string, std::string>* entryAt(std::string_view section, int index) const;
    std::vector<std::string> keys(std::string_view section) const;
    std::vector<std::string> sections() const;
    // How many keys the section holds: what SetProjExtState answers after a change.
    int size(std::string_view section) const;
    void clear() { entries.clear(); }

    bool operator==(const ProjectExtState&) const = default;

    // The form REAPER compares by.
    static std::string folded(std::string_view text);

private:
    struct Section
    {
        std::string name;
        // A removed key leaves an empty slot until the section is next read by position, so that
        // removing thousands of records costs no more than REAPER takes for it.
        mutable std::vector<std::pair<std::string, std::string>> values;
        // Position of each folded key in values, so that a project with many thousands of records is
        // looked up as fast as REAPER does it.
        mutable std::unordered_map<std::string, std::size_t> positions;
        mutable std::size_t removed = 0;

        void compact() const;
        int live() const { return static_cast<int>(values.size() - removed); }
        bool operator==(const Section& other) const
        {
            compact();
            other.compact();
            return folded(name) == folded(other.name) && values == other.values;
        }
    };
    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;

    std::vector<Section> entries;
};
} // namespace tvrn::sim
