#include "sim/InfoTables.h"

#include "sim/Guids.h"

#include <algorithm>

namespace tvrn::sim
{
bool isExtKey(std::string_view key)
{
    return key.size() > 6 && key.substr(0, 6) == "P_EXT:";
}

ValueTable::ValueTable(std::initializer_list<std::pair<const char*, double>> defaults)
{
    values.reserve(defaults.size());
    for (const auto& [key, value] : defaults)
        if (std::none_of(values.begin(), values.end(), [&](const Entry& e) { return e.first == key; }))
            values.emplace_back(key, value);
    std::sort(values.begin(), values.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
}

const ValueTable::Entry* ValueTable::find(std::string_view key) const
{
    // The entries stay in key order (the constructor sorts them, set adds none), so a read touches
    // a few of them rather than walking the block.
    const auto it = std::lower_bound(values.begin(), values.end(), key,
                                     [](const Entry& e, std::string_view k) { return e.first < k; });
    return it == values.end() || it->first != key ? nullptr : &*it;
}

std::optional<double> ValueTable::get(std::string_view key) const
{
    const auto* entry = find(key);
    return entry == nullptr ? std::nullopt : std::optional<double>(entry->second);
}

bool ValueTable::set(std::string_view key, double value)
{
    auto* entry = const_cast<Entry*>(find(key));
    if (entry == nullptr)
        return false;
    entry->second = value;
    return true;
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
    if (isExtKey(key))
    {
        if (value.empty())
            values.erase(std::string(key));
        else
            values[std::string(key)] = std::string(value);
        return true;
    }
    const auto it = values.find(key);
    if (it == values.end())
        return false;
    it->second = std::string(value);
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
    const auto parsed = parseGuid(value);
    if (parsed)
        guid = *parsed;
    return parsed.has_value();
}
} // namespace tvrn::sim
