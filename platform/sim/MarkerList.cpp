/*
 * Keeps markers and regions together in one vector ordered by position, so an index into it is the
 * enumeration index. Whatever may change a position sorts again, and an index held by a caller may
 * name another entry after an edit. Numbers are looked up by scanning for kind and number
 * together, which lets marker 1 and region 1 exist side by side.
 */
#include "sim/MarkerList.h"

#include <algorithm>

namespace tvrn::sim
{
bool MarkerList::numberInUse(bool isRegion, int number) const
{
    return indexOfNumber(isRegion, number) >= 0;
}

int MarkerList::indexOfNumber(bool isRegion, int number) const
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].isRegion == isRegion && entries[i].number == number)
            return static_cast<int>(i);
    return -1;
}

void MarkerList::sort()
{
    // Stable, so entries at the same position keep their relative order and their indexes do not
    // swap on a later sort.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Marker& a, const Marker& b) { return a.position < b.position; });
}

int MarkerList::add(bool isRegion, double position, double end, std::string name, int wantNumber, int color)
{
    int number = wantNumber;
    if (number < 1 || numberInUse(isRegion, number))
    {
        // With regions 1, 2 and 4 present, a wanted 2 is taken and the search from 1 ends at 3.
        number = 1;
        while (numberInUse(isRegion, number))
            ++number;
    }
    entries.push_back({isRegion, position, isRegion ? end : position, std::move(name), number, color,
                       guidText(guids->next())});
    sort();
    return number;
}

bool MarkerList::remove(int index)
{
    if (index < 0 || index >= count())
        return false;
    entries.erase(entries.begin() + index);
    return true;
}

bool MarkerList::set(int index, bool isRegion, double position, double end, int number, const char* name,
                     int color, int flags)
{
    if (index < 0 || index >= count())
        return false;
    auto& m = entries[static_cast<std::size_t>(index)];
    // Checked before anything is written, so a refused change leaves the entry as it was. A region
    // may be given its own number again, but a marker being turned into a region needs one no
    // region has.
    if (isRegion && number >= 0 && !(m.isRegion && m.number == number) && numberInUse(true, number))
        return false;
    m.isRegion = isRegion;
    m.position = position;
    m.end = isRegion ? end : position;
    if (number >= 0)
        m.number = number;
    if (name != nullptr && (name[0] != '\0' || (flags & 1) != 0))
        m.name = name;
    // Colour 0 keeps the colour the marker or region has, as REAPER does.
    if (color != 0)
        m.color = color;
    // From here m may refer to a different entry, since sorting moves the contents between slots.
    sort();
    return true;
}

int MarkerList::count(bool regions) const
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [regions](const Marker& m) { return m.isRegion == regions; }));
}

const Marker* MarkerList::at(int index) const
{
    return index < 0 || index >= count() ? nullptr : &entries[static_cast<std::size_t>(index)];
}

void MarkerList::assign(std::vector<Marker> markers)
{
    entries = std::move(markers);
    for (auto& m : entries)
        if (m.guid.empty())
            m.guid = guidText(guids->next());
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Marker& a, const Marker& b) { return a.position < b.position; });
}
} // namespace tvrn::sim
