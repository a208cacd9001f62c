/*
 * Turns the app's JSON replies about the console's show into plain structs and texts for the show
 * operations. Each function takes one array out of the reply and builds a new list in the same
 * order; anything that is not an array gives an empty list. Numbers from the reply are brought
 * into range before they become an int.
 */
#include "sync/Gma3ShowReplies.h"

#include "model/LegacySchema.h"
#include "sync/Gma3OperationFrame.h"

#include <cmath>
#include <limits>

namespace tvrn::sync
{
namespace
{
bool truthValue(const juce::var& entry, const char* key)
{
    return static_cast<bool>(property(entry, key));
}

// The whole part of the number, held within an int; 0 when there is none.
int count(const juce::var& entry, const char* key)
{
    // NaN has to be caught here: it compares false with both limits below and would reach the
    // cast, whose result is then undefined.
    const auto number = legacy::numericProperty(entry, key);
    if (!number || std::isnan(*number))
        return 0;
    // Cuts towards zero, so 3.9 gives 3 and -3.9 gives -3.
    const double whole = std::trunc(*number);
    // Tested while still a double, because casting a value outside the int range is undefined.
    // Infinity ends at the limit too.
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}
} // namespace

std::vector<OwnershipRow> ownershipRowsFrom(const juce::var& rows)
{
    std::vector<OwnershipRow> result;
    // The braces fill OwnershipRow by position, so the order here has to follow the order of its
    // fields.
    if (const auto* entries = rows.getArray())
        for (const auto& entry : *entries)
            result.push_back({legacy::stringProperty(entry, "kind"), legacy::stringProperty(entry, "number"),
                              legacy::stringProperty(entry, "name"),
                              legacy::stringProperty(entry, "ownerName"), truthValue(entry, "linked")});
    return result;
}

std::vector<ImportableTimecode> importableTimecodesFrom(const juce::var& timecodes)
{
    std::vector<ImportableTimecode> result;
    const auto* entries = timecodes.getArray();
    if (entries == nullptr)
        return result;
    for (const auto& entry : *entries)
    {
        ImportableTimecode timecode;
        timecode.key = legacy::stringProperty(entry, "key");
        // An import names its timecodes by key, so an entry without one could not be requested and
        // is left out of the offer.
        if (timecode.key.empty())
            continue;
        timecode.linked = truthValue(entry, "linked");
        timecode.name = legacy::stringProperty(entry, "name");
        timecode.ownerName = legacy::stringProperty(entry, "ownerName");
        timecode.number = legacy::numericProperty(entry, "number");
        timecode.trackCount = count(entry, "trackCount");
        timecode.presentCount = count(entry, "presentCount");
        timecode.importableCount = count(entry, "importableCount");
        timecode.sharedCount = count(entry, "sharedCount");
        timecode.sharedWith = stringArray(property(entry, "sharedWith"));
        result.push_back(std::move(timecode));
    }
    return result;
}

// Returns one piece for each skipped track and leaves the joining to the caller. The address takes
// the place of a missing name, so the user can still tell which track is meant.
std::vector<std::string> skippedTrackPieces(const juce::var& skippedTracks)
{
    std::vector<std::string> pieces;
    if (const auto* entries = skippedTracks.getArray())
        for (const auto& entry : *entries)
        {
            auto name = legacy::stringProperty(entry, "name");
            if (name.empty())
                name = legacy::stringProperty(entry, "address");
            pieces.push_back(name + " (" + legacy::stringProperty(entry, "reason") + ")");
        }
    return pieces;
}
} // namespace tvrn::sync
