/*
 * Carries out the batch operations on markers, regions, the tempo map and the project start. run
 * picks the handler by name and answers none for a name it doesn't know, leaving that operation to
 * its caller. Existing markers are addressed by GUID and searched for anew in each operation,
 * because indexes shift as a batch adds and deletes. A created marker's GUID is recorded in the
 * shared refs under the name the batch gave it.
 */
#include "link/TimelineOperations.h"

#include "link/LinkFields.h"
#include "link/ProjectLink.h"
#include "model/LegacySchema.h"

#include <cctype>

namespace tvrn::link
{
namespace
{
constexpr int customColourFlag = 0x1000000;

int hexValue(char c)
{
    // The cctype functions are undefined for negative values, which a plain char may hold. The
    // arithmetic below expects a hex digit: 'F' becomes 'f' - 'a' + 10 = 15.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isdigit(byte) != 0)
        return byte - '0';
    return std::tolower(byte) - 'a' + 10;
}

int hexByte(const std::string& text, std::size_t at)
{
    return hexValue(text[at]) * 16 + hexValue(text[at + 1]);
}

std::string text(const juce::var& fields, const char* name)
{
    return legacy::stringProperty(fields, name);
}
} // namespace

// Accepts only the form "#RRGGBB": "#FF8000" gives the components 255, 128 and 0. Other text, such
// as "#FFF", gives 0, REAPER's default colour, while "#000000" is a real black because the flag
// keeps it from being 0.
int colourFromText(const ReaperApi& api, const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        return 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (std::isxdigit(static_cast<unsigned char>(text[i])) == 0)
            return 0;
    return api.nativeColorFromComponents(hexByte(text, 1), hexByte(text, 3), hexByte(text, 5)) |
           customColourFlag;
}

TimelineOperations::TimelineOperations(const ReaperApi& reaperApi, ReaProject* target, BatchRefs& batchRefs)
    : api(reaperApi), project(target), refs(batchRefs)
{
}

std::optional<OperationResult> TimelineOperations::run(const BatchOperation& op) const
{
    if (op.name == "marker.create" || op.name == "region.create")
        return create(op, op.name == "region.create");
    if (op.name == "marker.edit" || op.name == "region.edit")
        return edit(op, op.name == "region.edit");
    if (op.name == "marker.delete" || op.name == "region.delete")
        return remove(op);
    if (op.name == "tempo.replace")
        return replaceTempo(op);
    if (op.name == "project.start")
        return setProjectStart(op);
    return std::nullopt;
}

OperationResult TimelineOperations::create(const BatchOperation& op, bool region) const
{
    const double position = numberField(op.fields, region ? "start" : "position").value_or(0.0);
    // A region without an end gets zero length at its start.
    const double end = numberField(op.fields, "end").value_or(position);
    const int number = api.addProjectMarker(project, region, position, end, text(op.fields, "name"), -1,
                                            colourFromText(api, text(op.fields, "color")));
    if (number < 0)
        return OperationResult::failure("REAPER refused the marker");
    if (op.ref.empty())
        return {};
    // REAPER returns the new marker's number, but the GUID is read by index, so the list is
    // searched for it. The kind must match too, since marker 1 and region 1 can exist side by
    // side.
    const int count = api.projectMarkerCount(project);
    for (int i = 0; i < count; ++i)
        if (const auto marker = api.projectMarker(project, i);
            marker.isRegion == region && marker.number == number)
            refs.record(op.ref, markerGuid(api, project, i));
    return {};
}

OperationResult TimelineOperations::edit(const BatchOperation& op, bool region) const
{
    const int index = markerIndex(op.guid);
    if (index < 0)
        return OperationResult::failure("the marker is gone");
    // Supplies what the batch leaves out: a missing position or end keeps its current value, and
    // the number is carried over so the edit does not renumber the marker.
    const auto current = api.projectMarker(project, index);
    const double position = numberField(op.fields, region ? "start" : "position").value_or(current.position);
    const double end = numberField(op.fields, "end").value_or(current.end);
    // A marker keeps its colour; a region takes one the batch names and keeps its own otherwise.
    const int colour = region && hasField(op.fields, "color") ? colourFromText(api, text(op.fields, "color"))
                                                              : current.color;
    if (!api.setProjectMarker(project, index, region, position, end, current.number, text(op.fields, "name"),
                              colour))
        return OperationResult::failure("REAPER refused the change");
    return {};
}

OperationResult TimelineOperations::remove(const BatchOperation& op) const
{
    // Looked up right before deleting, as an index from before an earlier deletion could now name
    // another marker.
    const int index = markerIndex(op.guid);
    if (index < 0 || !api.deleteProjectMarker(project, index))
        return OperationResult::failure("the marker is gone");
    return {};
}

OperationResult TimelineOperations::replaceTempo(const BatchOperation& op) const
{
    // Without a list there is nothing to replace the map with: an editor that lost its points must
    // not wipe the project's tempo.
    const auto* points = op.fields["points"].getArray();
    if (points == nullptr)
        return OperationResult::failure("the tempo points are missing");
    // Deletes from the end because each deletion moves the later markers down; counting up would
    // skip every second one. An empty list passes the check above and so clears the map.
    for (int i = api.tempoMarkerCount(project) - 1; i >= 0; --i)
        api.deleteTempoMarker(project, i);
    // No real signature is 0/0, so the first point counts as a change and carries its own.
    int previousNumerator = 0;
    int previousDenominator = 0;
    for (const auto& point : *points)
    {
        const int numerator = truncatedInt(numberField(point, "numerator").value_or(4.0));
        const int denominator = truncatedInt(numberField(point, "denominator").value_or(4.0));
        const bool newBar = flagField(point, "newBar");
        // A point that says it starts no new bar, in the signature already running, carries none.
        const bool sameSignature = numerator == previousNumerator && denominator == previousDenominator;
        // Leaving the signature out takes an explicit "newBar" of false and an unchanged
        // signature. After a 4/4 point, another 4/4 with newBar false is sent as 0/0, which REAPER
        // takes as tempo only; a 3/4 point, or one without "newBar", sends its signature.
        const bool withSignature = !(hasField(point, "newBar") && !newBar && sameSignature);
        api.addTempoMarker(project, numberField(point, "position").value_or(0.0),
                           numberField(point, "bpm").value_or(120.0), withSignature ? numerator : 0,
                           withSignature ? denominator : 0, newBar);
        previousNumerator = numerator;
        previousDenominator = denominator;
    }
    return {};
}

OperationResult TimelineOperations::setProjectStart(const BatchOperation& op) const
{
    if (!api.setProjectTimeOffset(project, numberField(op.fields, "offset").value_or(0.0)))
        return OperationResult::failure("REAPER's project start time could not be reached");
    // Reached only once the offset is set, so a failed change does not mark the project as
    // modified.
    api.markProjectDirty(project);
    return {};
}

// The result holds only until markers are next added, moved or deleted; -1 means no marker has
// this GUID.
int TimelineOperations::markerIndex(const std::string& guid) const
{
    // A REAPER that gives no marker GUIDs answers empty texts, which name nothing.
    if (guid.empty())
        return -1;
    const int count = api.projectMarkerCount(project);
    for (int i = 0; i < count; ++i)
        if (markerGuid(api, project, i) == guid)
            return i;
    return -1;
}
} // namespace tvrn::link
