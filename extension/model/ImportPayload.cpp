/*
 * Checks a parsed JSON payload from top to bottom and turns it into an ImportPayload, or into one
 * message saying what is wrong and where. readImportPayload is the way in: it calls readWhole,
 * which checks the version, then reads the timecodes, then the cue lists with their cues. The
 * small typed readers fetch one member each and throw a Fault when it has the wrong form. That
 * Fault unwinds to readImportPayload, so a half-read result never reaches the caller. Some readers
 * are called for their check alone and their result is dropped, because the entry itself is kept
 * whole.
 */
#include "model/ImportPayload.h"

#include "model/LegacySchema.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tvrn
{
namespace
{
// The first fault found; it ends the reading.
struct Fault
{
    std::string message;
};

constexpr int shownNameLength = 40;
// The highest REAPER colour: 24 bits of colour and the flag that makes it show.
constexpr double highestColour = 0x1FFFFFF;

std::string shownName(const std::string& name)
{
    // Decoded before it is cut, so the limit counts characters rather than bytes and cannot split
    // a multi-byte one.
    const juce::String text = juce::String::fromUTF8(name.data(), static_cast<int>(name.size()));
    const juce::String shown =
        text.length() > shownNameLength ? text.substring(0, shownNameLength) + "..." : text;
    return "\"" + shown.toStdString() + "\"";
}

[[noreturn]] void refuse(const std::string& place, const std::string& problem)
{
    throw Fault{"Import file: " + place + " " + problem};
}

// A place of "" is the payload itself.
[[noreturn]] void refuseMember(const std::string& place, const char* key, const std::string& problem)
{
    throw Fault{"Import file: " + (place.empty() ? "" : place + ": ") + "\"" + key + "\" " + problem};
}

// The member's value; void when it is missing or null.
juce::var member(const juce::var& object, const char* key)
{
    return legacy::objectProperty(object, key);
}

// None means missing or null, while a stored "" comes back as an empty text. Callers that add
// value_or("") treat the two alike.
std::optional<std::string> text(const juce::var& object, const char* key, const std::string& place)
{
    const juce::var value = member(object, key);
    if (value.isVoid())
        return std::nullopt;
    if (!value.isString())
        refuseMember(place, key, "must be text");
    return value.toString().toStdString();
}

// Texts count as numbers when they are numeric as a whole: "12.5" gives 12.5, while "12x" and ""
// are refused. None is left for a missing or null member.
std::optional<double> number(const juce::var& object, const char* key, const std::string& place)
{
    const juce::var value = member(object, key);
    if (value.isVoid())
        return std::nullopt;
    if (value.isBool())
        refuseMember(place, key, "must be a number");
    if (value.isString())
    {
        // Looks the member up again by key and parses it with numberFromText, which gives finite
        // numbers only, so the check further down is not needed here.
        const auto parsed = legacy::numericProperty(object, key);
        if (!parsed)
            refuseMember(place, key, "must be a number");
        return parsed;
    }
    if (!(value.isInt() || value.isInt64() || value.isDouble()))
        refuseMember(place, key, "must be a number");
    const double result = static_cast<double>(value);
    if (!std::isfinite(result))
        refuseMember(place, key, "must be a finite number");
    return result;
}

std::vector<juce::var> entries(const juce::var& object, const char* key, const std::string& place)
{
    const juce::var value = member(object, key);
    if (value.isVoid())
        return {};
    // An object is accepted as well as an array; collectionValues then takes its property values
    // as the entries and drops their names.
    if (!value.isArray() && value.getDynamicObject() == nullptr)
        refuseMember(place, key, "must be a list");
    return legacy::collectionValues(value);
}

void requireObject(const juce::var& value, const std::string& place)
{
    if (value.getDynamicObject() == nullptr)
        refuse(place, "must be a JSON object");
}

double time(const juce::var& object, const char* key, double fallback, const std::string& place)
{
    const double seconds = number(object, key, place).value_or(fallback);
    // Bounds the size in both directions: with longestTime at 8,640,000 seconds, -10 and 8,640,000
    // pass and 8,640,001 is refused. A caller that allows no negative value must test for that
    // itself.
    if (std::abs(seconds) > ImportPayload::longestTime)
        refuseMember(place, key, "lies beyond any project's length");
    return seconds;
}

void checkVersion(const juce::var& payload)
{
    // A payload without a version passes. The version must be the text "3"; the number 3 is
    // refused by text() before the comparison.
    const auto version = text(payload, "version", "");
    if (version && *version != "3")
        throw Fault{"Import file has format version " + shownName(*version) +
                    "; only format version 3 can be imported"};
}

// The index counts from 1 and includes entries that are passed over, so a message points to the
// entry's position in the file.
std::optional<ImportPayload::Timecode> readTimecode(const juce::var& entry, int index)
{
    std::string place = "timecode entry " + std::to_string(index);
    requireObject(entry, place);
    const std::string guid = text(entry, legacy::keys::guid, place).value_or("");
    // Leaves before the other members are read, so a malformed name or number in an entry without
    // a GUID refuses nothing. A GUID of the wrong type has been refused by then.
    if (guid.empty())
        return std::nullopt;
    ImportPayload::Timecode timecode;
    timecode.guid = guid;
    timecode.entry = entry;
    timecode.name = text(entry, legacy::keys::name, place).value_or("");
    // From here on faults name the timecode, which a user finds more easily than an index.
    if (!timecode.name.empty())
        place = "timecode " + shownName(timecode.name);
    timecode.number = number(entry, legacy::keys::number, place);
    // Called for its check alone; the value stays in the stored entry.
    number(entry, legacy::keys::fps, place);
    timecode.folderTrackGUID = text(entry, legacy::keys::folderTrackGUID, place).value_or("");
    return timecode;
}

// Checks the command without returning it, since the cue keeps its whole entry. A missing command
// is fine, and so is one with none of these members.
void checkCommand(const juce::var& entry, const std::string& place)
{
    const juce::var command = member(entry, legacy::keys::command);
    if (command.isVoid())
        return;
    if (command.getDynamicObject() == nullptr)
        refuseMember(place, legacy::keys::command, "must be a JSON object");
    const std::string commandPlace = place + ", command";
    text(command, legacy::keys::token, commandPlace);
    text(command, legacy::keys::endToken, commandPlace);
    number(command, legacy::keys::targetCue, commandPlace);
}

std::optional<int> colourOf(const juce::var& entry, const std::string& place)
{
    const juce::var colour = member(entry, legacy::keys::color);
    // A plain number is accepted but gives no colour; only the object form with "reaperNative"
    // does.
    if (colour.isVoid() || colour.isInt() || colour.isInt64() || colour.isDouble())
        return std::nullopt;
    if (colour.getDynamicObject() == nullptr)
        refuseMember(place, legacy::keys::color, "must be a JSON object or a number");
    const auto native = number(colour, "reaperNative", place + ", colour");
    if (!native)
        return std::nullopt;
    // Whole numbers from 0 to 33554431 pass, so the cast below loses nothing; 255.5 and -1 are
    // refused.
    if (std::floor(*native) != *native || *native < 0.0 || *native > highestColour)
        refuseMember(place + ", colour", "reaperNative", "must be a REAPER colour");
    return static_cast<int>(*native);
}

ImportPayload::Cue readCue(const juce::var& entry, const std::string& place)
{
    requireObject(entry, place);
    ImportPayload::Cue cue;
    cue.entry = entry;
    cue.position = time(entry, legacy::keys::position, 0.0, place);
    cue.duration = time(entry, legacy::keys::duration, 5.0, place);
    // time() limits only the size, so -3 gets through it and is stopped here. Zero is allowed.
    if (cue.duration < 0.0)
        refuseMember(place, legacy::keys::duration, "must not be negative");
    cue.colour = colourOf(entry, place);
    // These reads, like the tag and command checks below, only refuse wrong types. Their values
    // are taken later from the entry.
    number(entry, legacy::keys::cueNumber, place);
    text(entry, legacy::keys::name, place);
    number(entry, legacy::keys::fadeTime, place);
    const juce::var tags = member(entry, legacy::keys::tags);
    if (!tags.isVoid() && !tags.isArray())
        refuseMember(place, legacy::keys::tags, "must be a list");
    checkCommand(entry, place);
    return cue;
}

int trackIndexOf(const juce::var& entry, const std::string& place)
{
    // A missing index counts as 0, and fractions are cut toward zero: 2.9 gives 2 and -0.5 gives
    // 0. The range is tested on the double because casting one that does not fit an int is
    // undefined.
    const double index = std::trunc(number(entry, "trackIndex", place).value_or(0.0));
    if (index < std::numeric_limits<int>::min() || index > std::numeric_limits<int>::max())
        refuseMember(place, "trackIndex", "must be a track index");
    return static_cast<int>(index);
}

std::optional<ImportPayload::CueList> readCueList(const juce::var& entry, int index)
{
    std::string place = "cue list entry " + std::to_string(index);
    requireObject(entry, place);
    const auto type = number(entry, "sequenceType", place);
    // The limits apply before truncation: 1.9 becomes type 1, while 0.9 and 8.5 leave the list
    // out. They also keep the cast to TrackType within 1 to 8.
    if (!type || *type < 1.0 || *type > 8.0)
        return std::nullopt;
    ImportPayload::CueList list;
    list.type = static_cast<TrackType>(static_cast<int>(std::trunc(*type)));
    list.name = text(entry, "cueListName", place).value_or("");
    // An unnamed list is dropped before its cues are read, so faults in them go unreported.
    if (list.name.empty())
        return std::nullopt;
    place = "cue list " + shownName(list.name);
    list.trackIndex = trackIndexOf(entry, place);
    list.number = number(entry, "cueListNumber", place);
    list.page = number(entry, "pageNumber", place);
    list.executor = number(entry, "executorNumber", place);
    list.timecodeGuid = text(entry, "timecodeID", place).value_or("");
    // Restarts for each list, giving places such as: cue 2 of cue list "Intro".
    int cueIndex = 0;
    for (const auto& cue : entries(entry, "cues", place))
        list.cues.push_back(readCue(cue, "cue " + std::to_string(++cueIndex) + " of " + place));
    return list;
}

ImportPayload readWhole(const juce::var& payload)
{
    // Comes first, so a file of another version is refused for its version and not for some member
    // that differs.
    checkVersion(payload);
    ImportPayload result;
    int index = 0;
    for (const auto& entry : entries(payload, "timecodes", ""))
        if (auto timecode = readTimecode(entry, ++index))
            result.timecodes.push_back(std::move(*timecode));
    index = 0;
    for (const auto& entry : entries(payload, "cueLists", ""))
        if (auto list = readCueList(entry, ++index))
            result.cueLists.push_back(std::move(*list));
    // Stable, so lists with the same track index keep their order in the file. Indexes 2, missing,
    // 1 end up as 0, 1, 2.
    std::stable_sort(result.cueLists.begin(), result.cueLists.end(),
                     [](const auto& a, const auto& b) { return a.trackIndex < b.trackIndex; });
    return result;
}
} // namespace

std::variant<ImportPayload, std::string> readImportPayload(const juce::var& payload)
{
    // An array at the top level is refused here too, as it is no DynamicObject.
    if (payload.getDynamicObject() == nullptr)
        return std::string("Import file does not contain a valid payload");
    try
    {
        return readWhole(payload);
    }
    catch (const Fault& fault)
    {
        return fault.message;
    }
}
} // namespace tvrn
