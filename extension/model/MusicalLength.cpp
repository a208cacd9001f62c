/*
 * Looks cue lengths up in one table that ties each value to its stored name, shown name and size
 * in quarter notes. Choosers follow the table's order, so moving a row reorders them, and changing
 * a storage string makes names already stored with it unreadable.
 */
#include "model/MusicalLength.h"

#include <array>

namespace tvrn
{
namespace
{
struct LengthRow
{
    MusicalLength length;
    const char* storage;
    const char* display;
    double quarterNotes;
};

// Bar beats come from the time signature; its row holds none.
constexpr std::array<LengthRow, 6> lengthTable{{
    {MusicalLength::KeyHold, "keyHold", "Key hold", 0.0},
    {MusicalLength::Bar, "bar", "1 bar", 0.0},
    {MusicalLength::Half, "1/2", "1/2", 2.0},
    {MusicalLength::Quarter, "1/4", "1/4", 1.0},
    {MusicalLength::Eighth, "1/8", "1/8", 0.5},
    {MusicalLength::Sixteenth, "1/16", "1/16", 0.25},
}};

const LengthRow& rowOf(MusicalLength length)
{
    for (const auto& row : lengthTable)
        if (row.length == length)
            return row;
    // Reached by a value cast from a number the table lacks: it counts as key hold, with 0 quarter
    // notes.
    return lengthTable.front();
}
} // namespace

const char* storageName(MusicalLength length)
{
    return rowOf(length).storage;
}

juce::String displayName(MusicalLength length)
{
    return rowOf(length).display;
}

std::optional<MusicalLength> lengthFromStorage(std::string_view text)
{
    for (const auto& row : lengthTable)
        if (text == row.storage)
            return row.length;
    return std::nullopt;
}

std::vector<MusicalLength> selectableLengths(bool withKeyHold)
{
    std::vector<MusicalLength> lengths;
    for (const auto& row : lengthTable)
        if (withKeyHold || row.length != MusicalLength::KeyHold)
            lengths.push_back(row.length);
    return lengths;
}

double lengthInBeats(MusicalLength length, double beatsPerBar, int denominator)
{
    if (length == MusicalLength::Bar)
        return beatsPerBar > 0.0 ? beatsPerBar : 4.0;
    // A half note in 6/8 is 2.0 x 8 / 4 = 4 beats; key hold stays 0 in any metre.
    return rowOf(length).quarterNotes * (denominator > 0 ? denominator : 4) / 4.0;
}
} // namespace tvrn
