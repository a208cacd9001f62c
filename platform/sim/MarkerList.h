#pragma once

#include "sim/Guids.h"

#include <string>
#include <vector>

namespace tvrn::sim
{
struct Marker
{
    bool isRegion = false;
    double position = 0.0;
    double end = 0.0;
    std::string name;
    int number = 0;
    int color = 0;
    // REAPER's braced GUID text; it stays with the marker whatever its index.
    std::string guid;

    bool operator==(const Marker&) const = default;
};

// A project's markers and regions, enumerated by position; markers and regions are numbered
// separately.
class MarkerList
{
public:
    // New markers, and assigned ones without a GUID, get one from the source.
    explicit MarkerList(GuidSource& source) : guids(&source) {}

    // Takes the wanted number when it is free for that kind, else the lowest free one. Answers the
    // number, as REAPER does, not the enumeration index.
    int add(bool isRegion, double position, double end, std::string name, int wantNumber, int color);
    bool remove(int index);
    // A null name, or an empty one without flag 1, keeps the name; a number below 0 keeps it.
    // Markers may share a number, regions may not: a region number in use is refused.
    bool set(int index, bool isRegion, double position, double end, int number, const char* name, int color,
             int flags);

    int count() const { return static_cast<int>(entries.size()); }
    int count(bool regions) const;
    const Marker* at(int index) const;
    const std::vector<Marker>& all() const { return entries; }
    void assign(std::vector<Marker> markers);
    // Enumeration index of the marker or region with this number, or -1.
    int indexOfNumber(bool isRegion, int number) const;

private:
    bool numberInUse(bool isRegion, int number) const;
    void sort();

    GuidSource* guids;
    std::vector<Marker> entries;
};
} // namespace tvrn::sim
