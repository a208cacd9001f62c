/*
 * Stores extension state as a list of sections, each holding its entries in a vector in the order
 * they were first written. Sections are found by a linear scan; keys by a guess at the next entry
 * and then through a hash table of positions. Deleting a key blanks its entry and counts it in
 * removed, and the reads by index compact the section first. Because of this, const reads also
 * change a section's mutable members, so threads sharing one object need a lock even for reading.
 */
#include "sim/ProjectExtState.h"

#include <algorithm>

namespace tvrn::sim
{
namespace
{
// Folds ASCII letters without asking the locale; other bytes, including those of UTF-8 sequences,
// pass unchanged.
char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameFolded(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, since this form of std::equal reads as many characters
    // from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}
} // namespace

// Folds with the same upper as sameFolded, so keys that compare equal get equal hashes. If the two
// differed, lookups would miss existing keys.
std::uint64_t ProjectExtState::KeyTable::hash(std::string_view key)
{
    // FNV-1a over the folded bytes, then mixed so that the low bits, which pick the slot, depend on
    // every byte.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : key)
        h = (h ^ static_cast<unsigned char>(upper(c))) * 0x100000001b3ULL;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 32);
}

// Keeps the size a power of two, which mask() relies on, and at least twice count, so that a probe
// finds a free slot and ends. With 64 slots a count of 32 fits; 33 needs 66 and doubles the table
// to 128. Growing discards the old slots and inserts the keys again, passing over blanked ones.
void ProjectExtState::KeyTable::reserveFor(std::size_t count,
                                           const std::vector<std::pair<std::string, std::string>>& keys)
{
    if (2 * count <= slots.size())
        return;
    std::size_t size = slots.empty() ? 64 : slots.size();
    while (2 * count > size)
        size *= 2;
    slots.assign(size, Slot{});
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!keys[i].first.empty())
            insert(hash(keys[i].first), i);
}

// Linear probing without a check for duplicates: the caller must have made room and know that the
// key is absent.
void ProjectExtState::KeyTable::insert(std::uint64_t hash, std::size_t position)
{
    std::size_t slot = home(hash);
    while (taken(slot))
        slot = after(slot);
    slots[slot] = Slot{static_cast<std::uint32_t>(position + 1), tag(hash)};
}

std::optional<std::size_t> ProjectExtState::Section::position(std::string_view key) const
{
    // A removed entry's key is empty, and no key is looked up empty.
    if (key.empty())
        return std::nullopt;
    std::optional<std::size_t> found;
    // next may lie past the end or on a blanked entry. The bound covers the first, and a blank
    // cannot match because key is not empty here.
    if (next < values.size() && sameFolded(values[next].first, key))
        found = next;
    else
    {
        const auto h = KeyTable::hash(key);
        // The run ends at the first free slot. The tag spares most string comparisons, but equal
        // tags do not prove equal keys, so the text is compared too.
        for (auto slot = table.home(h); table.taken(slot) && !found; slot = table.after(slot))
            if (table.holds(slot, h) && sameFolded(values[table.position(slot)].first, key))
                found = table.position(slot);
    }
    if (found)
        next = *found + 1;
    return found;
}

void ProjectExtState::Section::add(std::string_view key, std::string_view value)
{
    // The table is grown before the insert, and values.size() is read as the new position before
    // the entry is appended; another order would store a wrong position.
    table.reserveFor(values.size() + 1, values);
    table.insert(KeyTable::hash(key), values.size());
    values.emplace_back(std::string(key), std::string(value));
}

void ProjectExtState::Section::compact() const
{
    if (removed == 0)
        return;
    std::erase_if(values, [](const auto& entry) { return entry.first.empty(); });
    // Erasing has shifted the positions, so the table is emptied first; reserveFor would otherwise
    // find it large enough and keep the stale slots.
    table.clear();
    table.reserveFor(values.size(), values);
    removed = 0;
    next = 0;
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

// An empty key is handled before the empty value, so a call with both empty removes the section.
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
        // Deleting from an unknown section must not create it.
        if (value.empty())
            return;
        s = &entries.emplace_back(Section{std::string(section)});
    }
    const auto found = s->position(key);
    if (value.empty())
    {
        if (!found)
            return;
        // The entry is blanked and not erased, so the positions in the table stay right. With a,
        // b, c, deleting b leaves a, blank, c; setting b again appends it after c.
        auto& slot = s->values[*found];
        slot.first.clear();
        slot.second.clear();
        ++s->removed;
    }
    else if (found)
        s->values[*found].second = value;
    else
        s->add(key, value);
}

std::optional<std::string> ProjectExtState::get(std::string_view section, std::string_view key) const
{
    if (const auto* s = find(section))
        if (const auto found = s->position(key))
            return s->values[*found].second;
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
    // Without this an index would count blanked entries: in a, blank, c index 1 has to be c.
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
