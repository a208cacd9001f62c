/*
 * Converts the project's JSON records to the snapshot's structs and back. Decoders look up each
 * key through objectProperty, mostly by way of a typed reader that turns an absent or unusable
 * value into an empty one, so a damaged record still decodes. Encoders work on a deep copy of the
 * existing record, set or remove the keys they own and return the text, so other keys survive and
 * the caller's value stays untouched. Cue decoding has two steps, the values from the record and
 * then the placement on an item, so that one decoded record can serve several items. The functions
 * keep no state between calls.
 */
#include "model/LegacySchema.h"

#include "shared/JsonParse.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tvrn::legacy
{
namespace
{
// Makes a pooled JUCE name from a key, for the DynamicObject calls that need one. Plain lookups go
// through objectProperty, which does without it.
juce::Identifier identifier(std::string_view key)
{
    return juce::Identifier(juce::String::fromUTF8(key.data(), static_cast<int>(key.size())));
}

// Goes through fromUTF8 because a juce::String made straight from a char pointer expects ASCII,
// which would spoil names with accents or other scripts.
juce::var textValue(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// Only the six binding texts are read; the rest of "gma3Sync" belongs to the sync client.
template <typename Binding> void readTrackBinding(Binding& binding, const juce::var& record)
{
    // A missing level needs no check: objectProperty gives void for it, a lookup in void gives
    // void again, and all six texts come out empty.
    const juce::var gma3 = objectProperty(objectProperty(record, keys::gma3Sync), keys::gma3);
    binding.gma3TrackGUID = stringProperty(gma3, keys::gma3TrackGUID);
    binding.gma3TrackAddress = stringProperty(gma3, keys::gma3TrackAddress);
    binding.gma3SequenceGUID = stringProperty(gma3, keys::gma3SequenceGUID);
    binding.gma3SequenceAddress = stringProperty(gma3, keys::gma3SequenceAddress);
    binding.gma3TimecodeGUID = stringProperty(gma3, keys::gma3TimecodeGUID);
    binding.gma3TimecodeAddress = stringProperty(gma3, keys::gma3TimecodeAddress);
}

// Timecode records hold these two texts directly in "gma3Sync", one level higher than track
// records, which nest theirs in "gma3".
template <typename Binding> void readTimecodeBinding(Binding& binding, const juce::var& record)
{
    const juce::var sync = objectProperty(record, keys::gma3Sync);
    binding.gma3TimecodeGUID = stringProperty(sync, keys::gma3TimecodeGUID);
    binding.gma3TimecodeAddress = stringProperty(sync, keys::gma3TimecodeAddress);
}

EventBinding decodeEventBinding(const juce::String& eventKey, const juce::var& value)
{
    EventBinding binding;
    binding.role = stringProperty(value, keys::role);
    // An event stored without a role takes the key it is stored under, so the role is empty only
    // when that key is too.
    if (binding.role.empty())
        binding.role = eventKey.toStdString();
    binding.gma3EventAddress = stringProperty(value, keys::gma3EventAddress);
    binding.gma3CueAddress = stringProperty(value, keys::gma3CueAddress);
    binding.gma3CueGUID = stringProperty(value, keys::gma3CueGUID);
    binding.token = stringProperty(value, keys::token);
    binding.status = stringProperty(value, keys::status);
    binding.time = numericProperty(value, keys::time);
    return binding;
}

std::map<std::string, EventBinding> decodeEventBindings(const juce::var& record)
{
    std::map<std::string, EventBinding> bindings;
    const juce::var events = objectProperty(objectProperty(record, keys::gma3Sync), keys::events);
    if (auto* object = events.getDynamicObject())
    {
        for (const auto& property : object->getProperties())
        {
            // Values that are no objects are skipped, so they leave no empty binding in the map.
            if (property.value.getDynamicObject() == nullptr)
                continue;
            const juce::String key = property.name.toString();
            bindings[key.toStdString()] = decodeEventBinding(key, property.value);
        }
    }
    return bindings;
}

// Keeps a cue shorter than the 1 ms minimum the writers give REAPER items, while the item has it.
double decodedDuration(std::optional<double> stored, double length)
{
    // A stored 0.0004 on an item of length 0.001 gives 0.0004. If the item has since grown to 0.5,
    // its length is no longer within half a millisecond of the minimum and 0.5 is given. Any
    // stored duration of 1 ms or more gives way to the item's length.
    if (stored && *stored >= 0.0 && *stored < 0.001 && std::abs(0.001 - length) <= 0.0005)
        return *stored;
    return length;
}

juce::var textArray(const std::vector<std::string>& texts)
{
    juce::Array<juce::var> array;
    for (const auto& text : texts)
        array.add(textValue(text));
    return array;
}
} // namespace

std::optional<double> numberFromText(const juce::String& text)
{
    // Kept in a named string because the end pointer below points into its buffer.
    const std::string trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return std::nullopt;
    // strtod sets errno on overflow but never clears it, so an error left by an earlier call would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    const double number = std::strtod(trimmed.c_str(), &end);
    // Three separate refusals: "1e400" sets errno, "12abc" stops before the end of the text, and
    // "inf" or "nan" parse without an error but are not finite.
    if (errno != 0 || end != trimmed.c_str() + trimmed.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<TrackType> trackTypeFromNumber(std::optional<double> number)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The bounds also keep the cast below defined.
    if (!number || !(*number > -1.0 && *number < 9.0))
        return std::nullopt;
    const int value = static_cast<int>(std::trunc(*number));
    // Judged after truncation: 8.9 counts as 8 and is kept, while 0.9 becomes 0 and is refused.
    if (value < 1 || value > 8)
        return std::nullopt;
    return static_cast<TrackType>(value);
}

std::optional<juce::var> parseObject(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    juce::var parsed = parseJson(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
    // Arrays, bare values and a void result all end here, so callers can rely on
    // getDynamicObject() being non-null.
    if (parsed.getDynamicObject() == nullptr)
        return std::nullopt;
    return parsed;
}

// Matching is case-sensitive and scans the properties in order. The returned var is a copy, but a
// nested object or array in it is still shared with the record, so changing it would change the
// record.
juce::var objectProperty(const juce::var& value, std::string_view key)
{
    auto* object = value.getDynamicObject();
    if (object == nullptr || key.empty())
        return {};
    // Compared as bytes: making an Identifier from the key would look it up in JUCE's global
    // string pool under a lock, which dominated reading a large project's records.
    for (const auto& property : object->getProperties())
    {
        const char* name = property.name.getCharPointer().getAddress();
        // The lengths are compared first, so "num" does not match "number" and memcmp stays within
        // both texts.
        if (std::strlen(name) == key.size() && std::memcmp(name, key.data(), key.size()) == 0)
            return property.value;
    }
    return {};
}

std::string stringProperty(const juce::var& value, std::string_view key)
{
    const juce::var property = objectProperty(value, key);
    // JSON null is void in JUCE, so a null reads as an empty text just as a missing key does.
    if (property.isVoid() || property.isUndefined())
        return {};
    return property.toString().toStdString();
}

std::optional<double> numericProperty(const juce::var& value, std::string_view key)
{
    const juce::var property = objectProperty(value, key);
    // true gives 1 and false gives 0. Numbers are passed on as stored; only texts are tested for
    // being finite.
    if (property.isInt() || property.isInt64() || property.isDouble() || property.isBool())
        return static_cast<double>(property);
    if (property.isString())
        return numberFromText(property.toString());
    return std::nullopt;
}

std::optional<TrackType> trackType(const juce::var& record)
{
    return trackTypeFromNumber(numericProperty(record, keys::type));
}

// Anything but an array gives no tags. Entries that are not texts are skipped instead of
// converted, and duplicates are kept.
std::vector<std::string> tagsProperty(const juce::var& record)
{
    std::vector<std::string> tags;
    const juce::var property = objectProperty(record, keys::tags);
    if (auto* array = property.getArray())
    {
        for (const auto& entry : *array)
        {
            if (!entry.isString())
                continue;
            const juce::String tag = entry.toString().trim();
            if (tag.isNotEmpty())
                tags.push_back(tag.toStdString());
        }
    }
    return tags;
}

std::optional<CueCommand> commandProperty(const juce::var& record)
{
    const juce::var object = objectProperty(record, keys::command);
    auto* dynamicObject = object.getDynamicObject();
    if (dynamicObject == nullptr)
        return std::nullopt;
    CueCommand command;
    // An empty text counts as no token, so the member stays unset and a command holding only empty
    // texts is dropped below.
    if (auto token = stringProperty(object, keys::token); !token.empty())
        command.token = token;
    if (auto endToken = stringProperty(object, keys::endToken); !endToken.empty())
        command.endToken = endToken;
    // Asks for the key itself because numericProperty gives none both for a missing key and for a
    // null one. {"targetCue": null} sets hasTargetCue and leaves the number empty, which
    // setCommandProperty writes back as null.
    if (dynamicObject->hasProperty(identifier(keys::targetCue)))
    {
        command.hasTargetCue = true;
        command.targetCue = numericProperty(object, keys::targetCue);
    }
    if (!command.token && !command.endToken && !command.hasTargetCue)
        return std::nullopt;
    return command;
}

// A value that is neither array nor object gives an empty list. The elements are var copies, so
// nested objects are still shared with the source.
std::vector<juce::var> collectionValues(const juce::var& value)
{
    std::vector<juce::var> values;
    if (auto* array = value.getArray())
        values.assign(array->begin(), array->end());
    else if (auto* object = value.getDynamicObject())
        for (const auto& property : object->getProperties())
            values.push_back(property.value);
    return values;
}

Timecode decodeTimecode(const std::string& guid, const juce::var& record)
{
    Timecode timecode;
    // The guid comes from the caller; one inside the record is not looked at.
    timecode.guid = guid;
    timecode.number = numericProperty(record, keys::number);
    timecode.name = stringProperty(record, keys::name);
    timecode.fps = numericProperty(record, keys::fps);
    readTimecodeBinding(timecode, record);
    timecode.folderTrackGUID = stringProperty(record, keys::folderTrackGUID);
    return timecode;
}

SequenceTrack decodeTrack(const std::string& guid, const juce::var& record, bool fromObjectCopy)
{
    SequenceTrack track;
    track.guid = guid;
    track.type = trackType(record);
    track.name = stringProperty(record, keys::name);
    track.num = numericProperty(record, keys::num);
    track.page = numericProperty(record, keys::page);
    track.exec = numericProperty(record, keys::exec);
    track.tc = stringProperty(record, keys::tc);
    // Passed through from the caller, since nothing in the record tells where it was read from.
    track.fromObjectCopy = fromObjectCopy;
    readTrackBinding(track, record);
    return track;
}

CueEvent decodeCue(const std::string& guid, const juce::var& record, double position, double length,
                   bool fromObjectCopy)
{
    return placedCue(decodeCueRecord(record), guid, position, length, fromObjectCopy);
}

// Reads all that depends on the record alone. The stored duration is kept beside the cue because
// it can be judged only against an item's length, which placeCue supplies.
CueRecordValues decodeCueRecord(const juce::var& record)
{
    CueRecordValues values;
    CueEvent& cue = values.cue;
    cue.cueNumber = numericProperty(record, keys::cueNumber);
    cue.name = stringProperty(record, keys::name);
    cue.fadeTime = numericProperty(record, keys::fadeTime);
    cue.gma3Events = decodeEventBindings(record);
    cue.tags = tagsProperty(record);
    cue.command = commandProperty(record);
    values.storedDuration = numericProperty(record, keys::duration);
    return values;
}

// Takes the values by copy: a caller that places the same record again keeps its own, and a
// temporary is moved in cheaply.
CueEvent placedCue(CueRecordValues values, std::string guid, double position, double length,
                   bool fromObjectCopy)
{
    // Moves out only the cue; storedDuration stays intact in values, and that is the part placeCue
    // reads next.
    CueEvent cue = std::move(values.cue);
    placeCue(cue, values, std::move(guid), position, length, fromObjectCopy);
    return cue;
}

// Sets every member that depends on the item, so a cue already holding these values can be moved
// to another item by calling this again.
void placeCue(CueEvent& cue, const CueRecordValues& values, std::string guid, double position, double length,
              bool fromObjectCopy)
{
    cue.guid = std::move(guid);
    cue.position = position;
    cue.duration = decodedDuration(values.storedDuration, length);
    cue.fromObjectCopy = fromObjectCopy;
}

DeletedTrackTombstone decodeTombstone(const std::string& key, const juce::var& record)
{
    DeletedTrackTombstone tombstone;
    tombstone.reaperTrackGUID = stringProperty(record, keys::reaperTrackGUID);
    // Falls back to the key the record is stored under when the record names no track itself.
    if (tombstone.reaperTrackGUID.empty())
        tombstone.reaperTrackGUID = key;
    tombstone.type = trackType(record);
    tombstone.name = stringProperty(record, keys::name);
    readTrackBinding(tombstone, record);
    return tombstone;
}

DeletedTimecodeTombstone decodeTimecodeTombstone(const std::string& key, const juce::var& record)
{
    DeletedTimecodeTombstone tombstone;
    tombstone.timecodeGUID = stringProperty(record, keys::timecodeGUID);
    // Same fallback as for tracks: without its own GUID the tombstone takes the record's key.
    if (tombstone.timecodeGUID.empty())
        tombstone.timecodeGUID = key;
    tombstone.number = numericProperty(record, keys::number);
    tombstone.name = stringProperty(record, keys::name);
    readTimecodeBinding(tombstone, record);
    return tombstone;
}

// Writes neither the guid nor the gma3 texts of the timecode; a change to those in the struct does
// not reach the record, which keeps what it had.
std::optional<std::string> encodeTimecodeUpdate(const juce::var& existing, const Timecode& timecode)
{
    auto record = clonedObject(existing);
    if (!record)
        return std::nullopt;
    auto& object = *record->getDynamicObject();
    object.setProperty(keys::name, textValue(timecode.name));
    // A timecode without a number loses the key, so an old number cannot come back on the next
    // read.
    setOptionalNumber(object, keys::number, timecode.number);
    setOptionalNumber(object, keys::fps, timecode.fps);
    object.setProperty(keys::folderTrackGUID, textValue(timecode.folderTrackGUID));
    return recordText(*record);
}

std::optional<std::string> encodeTrackUpdate(const juce::var& existing, const SequenceTrack& track)
{
    auto record = clonedObject(existing);
    if (!record)
        return std::nullopt;
    auto& object = *record->getDynamicObject();
    object.setProperty(keys::guid, textValue(track.guid));
    // Stored as its plain number, the form trackType reads. Without a type the key goes, or the
    // old one would be decoded again.
    if (track.type)
        object.setProperty(keys::type, static_cast<int>(*track.type));
    else
        object.removeProperty(keys::type);
    object.setProperty(keys::name, textValue(track.name));
    setOptionalNumber(object, keys::num, track.num);
    setOptionalNumber(object, keys::page, track.page);
    setOptionalNumber(object, keys::exec, track.exec);
    object.setProperty(keys::tc, textValue(track.tc));
    return recordText(*record);
}

// The cue's guid, gma3Events and fromObjectCopy are not written, so "gma3Sync" stays as the
// existing record has it.
std::optional<std::string> encodeCueUpdate(const juce::var& existing, const CueEvent& cue,
                                           const std::string& trackGUID, std::optional<double> color)
{
    auto record = clonedObject(existing);
    if (!record)
        return std::nullopt;
    auto& object = *record->getDynamicObject();
    setOptionalNumber(object, keys::cueNumber, cue.cueNumber);
    object.setProperty(keys::name, textValue(cue.name));
    setOptionalNumber(object, keys::fadeTime, cue.fadeTime);
    object.setProperty(keys::position, cue.position);
    object.setProperty(keys::duration, cue.duration);
    object.setProperty(keys::trackGUID, textValue(trackGUID));
    // Neither none nor 0 clears anything: a colour already in the record stays.
    if (color && *color != 0.0)
        object.setProperty(keys::color, *color);
    // No tags means no key, not an empty array; tagsProperty reads both as empty.
    if (cue.tags.empty())
        object.removeProperty(keys::tags);
    else
        object.setProperty(keys::tags, textArray(cue.tags));
    setCommandProperty(object, cue.command);
    return recordText(*record);
}

void setCommandProperty(juce::DynamicObject& object, const std::optional<CueCommand>& command)
{
    if (!command || (!command->token && !command->endToken && !command->hasTargetCue))
    {
        object.removeProperty(keys::command);
        return;
    }
    // Built from nothing instead of patched, so a token that was removed does not linger from the
    // stored command.
    auto stored = std::make_unique<juce::DynamicObject>();
    if (command->token)
        stored->setProperty(keys::token, textValue(*command->token));
    if (command->endToken)
        stored->setProperty(keys::endToken, textValue(*command->endToken));
    // A target without a number is written as null, keeping the key that commandProperty looks
    // for.
    if (command->hasTargetCue)
        stored->setProperty(keys::targetCue,
                            command->targetCue ? juce::var(*command->targetCue) : juce::var());
    // The var takes over the reference-counted object; until then the unique_ptr frees it if a
    // step above throws.
    object.setProperty(keys::command, juce::var(stored.release()));
}

juce::var mergePreferenceValues(const juce::var& existing, const juce::var& values)
{
    auto merged = std::make_unique<juce::DynamicObject>();
    // The order decides: values comes second and wins. {"a":1,"b":2} with {"b":3} gives
    // {"a":1,"b":3}. A nested object is replaced whole, not merged, and a source that is no object
    // adds nothing.
    for (const juce::var* source : {&existing, &values})
        if (auto* object = source->getDynamicObject())
            for (const auto& property : object->getProperties())
                merged->setProperty(property.name, property.value.clone());
    return juce::var(merged.release());
}

std::optional<juce::var> clonedObject(const juce::var& value)
{
    if (value.getDynamicObject() == nullptr)
        return std::nullopt;
    // Copying a var only shares its object, so without the clone an encoder would edit the
    // caller's record.
    return value.clone();
}

void setOptionalNumber(juce::DynamicObject& object, std::string_view key, std::optional<double> number)
{
    if (number)
        object.setProperty(identifier(key), *number);
    else
        object.removeProperty(identifier(key));
}

std::string recordText(const juce::var& value)
{
    return juce::JSON::toString(value, false, 15).toStdString();
}
} // namespace tvrn::legacy
