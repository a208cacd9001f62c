#pragma once
// The stored records: the one place where the field names of the project's JSON records live.
// Pure functions over JSON values and texts; reading and writing REAPER is the callers' business.

#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::legacy
{
// Project extension-state sections holding one JSON record per object, keyed by GUID.
inline constexpr const char* tracksSection = "ZOLV_Tavrin_Tracks";
inline constexpr const char* cuesSection = "ZOLV_Tavrin_Cues";
inline constexpr const char* timecodesSection = "ZOLV_Tavrin_Timecodes";
inline constexpr const char* deletedTracksSection = "ZOLV_Tavrin_DeletedGMA3Tracks";
inline constexpr const char* deletedTimecodesSection = "ZOLV_Tavrin_DeletedGMA3Timecodes";
// Holds the key "schemaVersion" with the version as decimal text (not JSON).
inline constexpr const char* projectSection = "ZOLV_Tavrin_Project";
inline constexpr const char* schemaVersionKey = "schemaVersion";
// A track's or item's own copy of its record; it travels with the object when REAPER copies it.
inline constexpr const char* objectCopyKey = "P_EXT:TVRN";

// Record keys.
namespace keys
{
inline constexpr const char* guid = "guid";
inline constexpr const char* type = "type";
inline constexpr const char* name = "name";
inline constexpr const char* num = "num";
inline constexpr const char* page = "page";
inline constexpr const char* exec = "exec";
inline constexpr const char* tc = "tc";
inline constexpr const char* gma3Sync = "gma3Sync";
inline constexpr const char* gma3 = "gma3";
inline constexpr const char* events = "events";
inline constexpr const char* cueNumber = "cueNumber";
inline constexpr const char* fadeTime = "fadeTime";
inline constexpr const char* position = "position";
inline constexpr const char* duration = "duration";
inline constexpr const char* trackGUID = "trackGUID";
inline constexpr const char* color = "color";
inline constexpr const char* tags = "tags";
inline constexpr const char* command = "command";
inline constexpr const char* token = "token";
inline constexpr const char* endToken = "endToken";
inline constexpr const char* targetCue = "targetCue";
// Obsolete in cue records, like "guid" there: the writers that patch cue records in place remove both.
inline constexpr const char* mediaItem = "mediaItem";
inline constexpr const char* number = "number";
inline constexpr const char* fps = "fps";
inline constexpr const char* folderTrackGUID = "folderTrackGUID";
inline constexpr const char* reaperTrackGUID = "reaperTrackGUID";
inline constexpr const char* timecodeGUID = "timecodeGUID";
inline constexpr const char* gma3TrackGUID = "gma3TrackGUID";
inline constexpr const char* gma3TrackAddress = "gma3TrackAddress";
inline constexpr const char* gma3SequenceGUID = "gma3SequenceGUID";
inline constexpr const char* gma3SequenceAddress = "gma3SequenceAddress";
inline constexpr const char* gma3TimecodeGUID = "gma3TimecodeGUID";
inline constexpr const char* gma3TimecodeAddress = "gma3TimecodeAddress";
inline constexpr const char* role = "role";
inline constexpr const char* gma3EventAddress = "gma3EventAddress";
inline constexpr const char* gma3CueAddress = "gma3CueAddress";
inline constexpr const char* gma3CueGUID = "gma3CueGUID";
inline constexpr const char* status = "status";
inline constexpr const char* time = "time";
} // namespace keys

// Readers.
// The text parsed as JSON, only when it is an object.
std::optional<juce::var> parseObject(const std::string& text);
// The property as text (a number in its text form); empty when absent, void or the value is no object.
std::string stringProperty(const juce::var& value, std::string_view key);
// Integers, floating-point numbers and booleans; texts only when wholly a finite number.
std::optional<double> numericProperty(const juce::var& value, std::string_view key);
// The record's "type" truncated toward zero, kept when 1 to 8.
std::optional<TrackType> trackType(const juce::var& record);
// The same of a number.
std::optional<TrackType> trackTypeFromNumber(std::optional<double> number);
// A text read as a number: trimmed, wholly a finite number.
std::optional<double> numberFromText(const juce::String& text);
// Trimmed, non-empty text entries of "tags", in stored order.
std::vector<std::string> tagsProperty(const juce::var& record);
// The record's "command", when it holds a token, an end token or a "targetCue" key.
std::optional<CueCommand> commandProperty(const juce::var& record);
// Elements of an array, or property values of an object in property order.
std::vector<juce::var> collectionValues(const juce::var& value);
// The property when the value is an object that has the key, else void.
juce::var objectProperty(const juce::var& value, std::string_view key);

// Decoders: never fail; missing or malformed keys give empty members.
Timecode decodeTimecode(const std::string& guid, const juce::var& record);
SequenceTrack decodeTrack(const std::string& guid, const juce::var& record, bool fromObjectCopy);
CueEvent decodeCue(const std::string& guid, const juce::var& record, double position, double length,
                   bool fromObjectCopy);
// A cue record decoded apart from its item: what decodeCue takes from the record alone (no guid,
// position 0, duration 0, not from a copy) and the stored duration, so that a decoded record can
// be placed on any item without being decoded again.
struct CueRecordValues
{
    CueEvent cue;
    std::optional<double> storedDuration;
};
CueRecordValues decodeCueRecord(const juce::var& record);
// The cue decodeCue gives for the record on an item with this guid, position and length.
CueEvent placedCue(CueRecordValues values, std::string guid, double position, double length,
                   bool fromObjectCopy);
// What placedCue sets from the item, on a cue that holds values' other members already.
void placeCue(CueEvent& cue, const CueRecordValues& values, std::string guid, double position, double length,
              bool fromObjectCopy);
DeletedTrackTombstone decodeTombstone(const std::string& key, const juce::var& record);
DeletedTimecodeTombstone decodeTimecodeTombstone(const std::string& key, const juce::var& record);

// Encoders: the existing record with only the encoder's own keys replaced, as record text; none when
// the existing value is no object. A new record starts from parseObject("{}").
std::optional<std::string> encodeTimecodeUpdate(const juce::var& existing, const Timecode& timecode);
std::optional<std::string> encodeTrackUpdate(const juce::var& existing, const SequenceTrack& track);
std::optional<std::string> encodeCueUpdate(const juce::var& existing, const CueEvent& cue,
                                           const std::string& trackGUID, std::optional<double> color);
// Rebuilds "command" whole from the command, or removes it when there is nothing to store.
void setCommandProperty(juce::DynamicObject& object, const std::optional<CueCommand>& command);
// A new object with the top-level properties of existing, then those of values.
juce::var mergePreferenceValues(const juce::var& existing, const juce::var& values);

// Deep copy of an object; none for a value that is no object.
std::optional<juce::var> clonedObject(const juce::var& value);
// Sets the key to the number, or removes the key when there is none.
void setOptionalNumber(juce::DynamicObject& object, std::string_view key, std::optional<double> number);
// The multi-line JSON text with at most 15 decimals that records are stored as.
std::string recordText(const juce::var& value);
} // namespace tvrn::legacy
