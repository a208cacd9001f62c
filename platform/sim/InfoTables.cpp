/*
 * Stores the numeric and text parameters of simulated objects. A ValueLayout holds one kind's
 * sorted keys and defaults; each ValueTable points to its layout and keeps only the numbers, so a
 * lookup finds the index in the layout and then reads the table at that index. StringTable owns
 * its keys and can grow, but only by "P_EXT:" keys. The two GUID functions route the key "GUID" to
 * the object's GUID and the rest to its StringTable.
 */
#include "sim/InfoTables.h"

#include "sim/Guids.h"

#include <algorithm>
#include <stdexcept>

namespace tvrn::sim
{
bool isExtKey(std::string_view key)
{
    // A bare "P_EXT:" with nothing after it doesn't count as an extension key.
    return key.size() > 6 && key.substr(0, 6) == "P_EXT:";
}

ValueLayout::ValueLayout(std::initializer_list<std::pair<const char*, double>> kindDefaults)
{
    std::vector<std::pair<std::string_view, double>> entries;
    for (const auto& entry : kindDefaults)
    {
        const std::string_view key = entry.first;
        // The first default given for a key wins; a repeat is dropped and takes no room.
        if (std::none_of(entries.begin(), entries.end(), [key](const auto& e) { return e.first == key; }))
            entries.emplace_back(key, entry.second);
    }
    // ValueTable's constructor writes one number per key into a fixed array, so a larger layout
    // would run past its end.
    if (entries.size() > ValueTable::capacity)
        throw std::logic_error("a value layout holds more keys than a value table has room for");
    // indexOf searches by halving, which needs the keys sorted. Keys and defaults are split only
    // afterwards, so they share one index.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, value] : entries)
    {
        keys.push_back(key);
        defaults.push_back(value);
    }
}

std::optional<std::size_t> ValueLayout::indexOf(std::string_view key) const
{
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    // lower_bound gives the first key not less than the one sought, which may be a different key.
    if (it == keys.end() || *it != key)
        return std::nullopt;
    return static_cast<std::size_t>(it - keys.begin());
}

ValueTable::ValueTable(const ValueLayout& kindLayout) : layout(&kindLayout)
{
    for (std::size_t i = 0; i < layout->size(); ++i)
        numbers[i] = layout->defaultValue(i);
}

std::optional<double> ValueTable::get(std::string_view key) const
{
    const auto index = layout->indexOf(key);
    return index ? std::optional<double>(numbers[*index]) : std::nullopt;
}

bool ValueTable::set(std::string_view key, double value)
{
    const auto index = layout->indexOf(key);
    if (!index)
        return false;
    numbers[*index] = value;
    return true;
}

std::vector<ValueTable::Entry> ValueTable::entries() const
{
    std::vector<Entry> out;
    out.reserve(layout->size());
    for (std::size_t i = 0; i < layout->size(); ++i)
        out.emplace_back(layout->key(i), numbers[i]);
    return out;
}

bool ValueTable::operator==(const ValueTable& other) const
{
    // Tables of one layout skip the key comparison. Equal keys also mean equal sizes, so comparing
    // the numbers stays within both tables' used part.
    return (layout == other.layout || *layout == *other.layout) &&
           std::equal(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(layout->size()),
                      other.numbers.begin());
}

StringTable::StringTable(std::initializer_list<const char*> keys)
{
    for (const auto* key : keys)
        values.emplace(key, "");
}

std::optional<std::string> StringTable::get(std::string_view key) const
{
    const auto it = values.find(key);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool StringTable::set(std::string_view key, std::string_view value)
{
    const auto it = values.find(key);
    if (isExtKey(key))
    {
        // Clearing an extension key that doesn't exist still succeeds. A fixed key set to an empty
        // text stays in the table.
        if (value.empty())
        {
            if (it != values.end())
                values.erase(it);
        }
        else if (it == values.end())
            values.emplace(std::string(key), std::string(value));
        else
            // Into the text's own buffer: a record rewritten is about as long as it was.
            it->second.assign(value);
        return true;
    }
    if (it == values.end())
        return false;
    it->second.assign(value);
    return true;
}

std::optional<std::string> guidOrString(const GUID& guid, const StringTable& strings, std::string_view key)
{
    if (key == "GUID")
        return guidText(guid);
    return strings.get(key);
}

bool setGuidOrString(GUID& guid, StringTable& strings, std::string_view key, std::string_view value)
{
    if (key != "GUID")
        return strings.set(key, value);
    // A text that doesn't parse leaves the GUID as it was and returns false.
    const auto parsed = parseGuid(value);
    if (parsed)
        guid = *parsed;
    return parsed.has_value();
}
} // namespace tvrn::sim
