#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    // Open addressing over the positions in a section's values, at most half full. A slot keeps
    // its position even after the key there is removed (the empty key then matches nothing), until
    // the table is built again.
    class KeyTable
    {
    public:
        static std::uint64_t hash(std::string_view key);
        // The first slot of the key's run; step to the next one while it is taken.
        std::size_t home(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & mask(); }
        std::size_t after(std::size_t slot) const { return (slot + 1) & mask(); }
        bool taken(std::size_t slot) const { return !slots.empty() && slots[slot].position != 0; }
        bool holds(std::size_t slot, std::uint64_t hash) const { return slots[slot].tag == tag(hash); }
        std::size_t position(std::size_t slot) const { return slots[slot].position - 1; }
        // Room for one more of count positions, built again from keys when it runs out.
        void reserveFor(std::size_t count, const std::vector<std::pair<std::string, std::string>>& keys);
        void insert(std::uint64_t hash, std::size_t position);
        void clear() { slots.clear(); }

    private:
        struct Slot
        {
            // Zero: empty; else the position plus one.
            std::uint32_t position = 0;
            std::uint32_t tag = 0;
        };
        static std::uint32_t tag(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
        std::size_t mask() const { return slots.empty() ? 0 : slots.size() - 1; }
        std::vector<Slot> slots;
    };

    struct Section
    {
        std::string name;
        // A removed key leaves an empty slot until the section is next read by position, so that
        // removing thousands of records costs no more than REAPER takes for it.
        mutable std::vector<std::pair<std::string, std::string>> values;
        // Where each key lies in values, found by the hash of its folded form: one flat table, so
        // that a project with many thousands of records is looked up as fast as REAPER does it.
        mutable KeyTable table;
        mutable std::size_t removed = 0;
        // Records are mostly read and written in the order they lie in: the entry after the last
        // one found is tried first.
        mutable std::size_t next = 0;

        std::optional<std::size_t> position(std::string_view key) const;
        void add(std::string_view key, std::string_view value);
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
