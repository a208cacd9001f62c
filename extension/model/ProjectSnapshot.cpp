/*
 * Turns a ProjectSnapshot into text in two independent ways. The plain-text path passes one stream
 * through section writers whose order and blank lines make up the layout; the JSON path builds a
 * tree of juce::DynamicObject values bottom-up, cues into tracks into the root, and prints it
 * once. Neither path changes the snapshot or keeps state between calls. Both turn missing values
 * into something definite: the dump prints a dash or "Unknown", while the JSON leaves out the key
 * of a missing number or type.
 */
#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <iomanip>
#include <locale>
#include <sstream>

namespace tvrn
{
namespace
{
// A missing type gives the same word that trackTypeName returns for a value outside the enum, so
// the dump doesn't tell the two apart.
std::string typeName(std::optional<TrackType> type)
{
    return type ? trackTypeName(*type) : "Unknown";
}

std::string orDash(const std::string& text)
{
    return text.empty() ? "-" : text;
}

// Fixed notation keeps three decimals even for whole values: 1.5 becomes "1.500" and 2 becomes
// "2.000". The classic locale keeps the decimal point where the global C++ locale would use a
// comma.
std::string seconds(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(3) << value;
    return out.str();
}

void writeHeader(std::ostringstream& out, const ProjectSnapshot& snapshot)
{
    out << "READ-ONLY NATIVE PROJECT SNAPSHOT\n";
    out << "Project: " << snapshot.projectIdentity << "\n";
    out << "REAPER state change: " << snapshot.stateChangeCount << "\n";
    // Any version below 1 counts as unversioned, so 0 and a negative number both print the words
    // instead of a figure.
    out << "Project format: "
        << (snapshot.schemaVersion < 1 ? std::string("(pre-versioning)")
                                       : std::to_string(snapshot.schemaVersion))
        << "\n";
    out << "Expected grandMA3 Show GUID: " << orDash(snapshot.expectedGMA3ShowGUID) << "\n";
    // Both tombstone counts share one figure pair, tracks first: two deleted tracks and one
    // deleted timecode print as "2/1".
    out << "Timecodes: " << snapshot.timecodes.size() << "   TVRN tracks: " << snapshot.tracks.size()
        << "   GMA3 tombstones: " << snapshot.trackTombstones.size() << "/"
        << snapshot.timecodeTombstones.size() << " (tracks/timecodes)\n";
    out << "Ignored tracks/items without TVRN metadata: " << snapshot.ignoredTracks << "/"
        << snapshot.ignoredItems << "\n\n";
}

// Without timecodes the heading goes too. Otherwise the section closes with its own blank line,
// because writeTracks starts directly with its heading.
void writeTimecodes(std::ostringstream& out, const ProjectSnapshot& snapshot)
{
    if (snapshot.timecodes.empty())
        return;
    out << "TIMECODES\n";
    for (const auto& timecode : snapshot.timecodes)
        out << "  " << number(timecode.number) << "  " << timecode.name << "  fps=" << number(timecode.fps)
            << "  folderTrack=" << orDash(timecode.folderTrackGUID) << "  [" << timecode.guid << "]\n";
    out << "\n";
}

void writeCue(std::ostringstream& out, const CueEvent& cue)
{
    out << "    @" << seconds(cue.position) << "  len=" << seconds(cue.duration)
        << "  cue=" << number(cue.cueNumber) << "  fade=" << number(cue.fadeTime) << "  " << cue.name;
    if (cue.fromObjectCopy)
        out << "  [P_EXT fallback]";
    // Counts the map's entries, one per key; the bindings themselves appear only in the JSON.
    if (!cue.gma3Events.empty())
        out << "  [GMA3 roles=" << cue.gma3Events.size() << "]";
    out << "\n";
}

void writeTracks(std::ostringstream& out, const ProjectSnapshot& snapshot)
{
    // Unlike the other sections, this heading is printed even when there are no tracks.
    out << "SEQUENCES / TRACKS\n";
    for (const auto& track : snapshot.tracks)
    {
        out << "  Seq " << number(track.num) << "  " << track.name << "  type=" << typeName(track.type)
            << "  page=" << number(track.page) << "  exec=" << number(track.exec)
            << "  events=" << track.items.size();
        if (track.fromObjectCopy)
            out << "  [P_EXT fallback]";
        out << "\n";
        out << "    REAPER " << track.guid;
        if (!track.tc.empty())
            out << "  TC " << track.tc;
        out << "\n";
        for (const auto& cue : track.items)
            writeCue(out, cue);
    }
}

// Each list is tested on its own, and each heading brings its blank line in front, since the
// section before it ends without one. writeDiagnostics follows the same pattern.
void writeTombstones(std::ostringstream& out, const ProjectSnapshot& snapshot)
{
    if (!snapshot.trackTombstones.empty())
    {
        out << "\nDELETED GMA3 TRACK TOMBSTONES\n";
        for (const auto& tombstone : snapshot.trackTombstones)
            out << "  " << tombstone.name << "  type=" << typeName(tombstone.type) << "  REAPER "
                << tombstone.reaperTrackGUID << "  GMA3 track=" << tombstone.gma3TrackGUID
                << " sequence=" << tombstone.gma3SequenceGUID << "\n";
    }
    if (!snapshot.timecodeTombstones.empty())
    {
        out << "\nDELETED GMA3 TIMECODE TOMBSTONES\n";
        for (const auto& tombstone : snapshot.timecodeTombstones)
            out << "  " << number(tombstone.number) << "  " << tombstone.name << "  ["
                << tombstone.timecodeGUID << "]  GMA3 timecode=" << tombstone.gma3TimecodeGUID << "\n";
    }
}

void writeDiagnostics(std::ostringstream& out, const ProjectSnapshot& snapshot)
{
    if (snapshot.diagnostics.empty())
        return;
    out << "\nDIAGNOSTICS\n";
    for (const auto& diagnostic : snapshot.diagnostics)
        out << "  " << diagnostic << "\n";
}

// Decodes the bytes as UTF-8 with an explicit length, so names with non-ASCII characters survive
// and an embedded zero byte isn't taken as the end by this function.
juce::String text(const std::string& value)
{
    return juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
}

using Object = juce::DynamicObject::Ptr;

void setText(const Object& object, const char* key, const std::string& value)
{
    object->setProperty(key, text(value));
}

// An empty text leaves no key at all. Keys written through setText are present even when empty.
void setTextIfPresent(const Object& object, const char* key, const std::string& value)
{
    if (!value.empty())
        setText(object, key, value);
}

// Tests for presence, not for zero: a fade time of 0 is written as 0, while an unset one leaves no
// key.
void setOptional(const Object& object, const char* key, std::optional<double> value)
{
    if (value)
        object->setProperty(key, *value);
}

// The frame rate and folder track are not part of this object, so timecodes that differ only there
// give equal JSON although operator== tells them apart.
juce::var timecodeJson(const Timecode& timecode)
{
    Object object = new juce::DynamicObject();
    setText(object, "guid", timecode.guid);
    setOptional(object, "number", timecode.number);
    setText(object, "name", timecode.name);
    if (!timecode.gma3TimecodeGUID.empty() || !timecode.gma3TimecodeAddress.empty())
    {
        Object gma3 = new juce::DynamicObject();
        setTextIfPresent(gma3, "gma3TimecodeGUID", timecode.gma3TimecodeGUID);
        setTextIfPresent(gma3, "gma3TimecodeAddress", timecode.gma3TimecodeAddress);
        object->setProperty("gma3", gma3.get());
    }
    // The returned var takes its own reference before the local Ptr lets go, so the object
    // outlives this function. The other builders rely on the same rule.
    return object.get();
}

juce::var bindingJson(const EventBinding& binding)
{
    Object object = new juce::DynamicObject();
    setText(object, "role", binding.role);
    setTextIfPresent(object, "gma3EventAddress", binding.gma3EventAddress);
    setTextIfPresent(object, "gma3CueAddress", binding.gma3CueAddress);
    setTextIfPresent(object, "gma3CueGUID", binding.gma3CueGUID);
    setTextIfPresent(object, "token", binding.token);
    setTextIfPresent(object, "status", binding.status);
    setOptional(object, "time", binding.time);
    return object.get();
}

// Tags, command and the object-copy flag stay out, so a change to those alone doesn't alter the
// JSON.
juce::var cueJson(const CueEvent& cue)
{
    Object object = new juce::DynamicObject();
    setText(object, "reaperItemGUID", cue.guid);
    setOptional(object, "number", cue.cueNumber);
    setText(object, "name", cue.name);
    setOptional(object, "fadeTime", cue.fadeTime);
    object->setProperty("position", cue.position);
    object->setProperty("duration", cue.duration);
    if (!cue.gma3Events.empty())
    {
        Object events = new juce::DynamicObject();
        // std::map iterates in key order, so the output doesn't depend on the order in which the
        // bindings were added.
        for (const auto& [key, binding] : cue.gma3Events)
            events->setProperty(text(key), bindingJson(binding));
        object->setProperty("gma3Events", events.get());
    }
    return object.get();
}

juce::var trackJson(const SequenceTrack& track)
{
    Object object = new juce::DynamicObject();
    setText(object, "reaperTrackGUID", track.guid);
    // Written as the enum's number, not its display name: Flash gives 2. Renaming a label in
    // trackTypeName therefore leaves the JSON unchanged.
    if (track.type)
        object->setProperty("type", static_cast<int>(*track.type));
    setText(object, "name", track.name);
    setOptional(object, "sequenceNumber", track.num);
    setOptional(object, "page", track.page);
    setOptional(object, "executor", track.exec);
    setText(object, "timecode", track.tc);
    // The GUIDs alone decide whether the block exists; addresses are written only alongside at
    // least one of them.
    if (!track.gma3TrackGUID.empty() || !track.gma3SequenceGUID.empty() || !track.gma3TimecodeGUID.empty())
    {
        Object gma3 = new juce::DynamicObject();
        setTextIfPresent(gma3, "gma3TrackGUID", track.gma3TrackGUID);
        setTextIfPresent(gma3, "gma3TrackAddress", track.gma3TrackAddress);
        setTextIfPresent(gma3, "gma3SequenceGUID", track.gma3SequenceGUID);
        setTextIfPresent(gma3, "gma3SequenceAddress", track.gma3SequenceAddress);
        setTextIfPresent(gma3, "gma3TimecodeGUID", track.gma3TimecodeGUID);
        setTextIfPresent(gma3, "gma3TimecodeAddress", track.gma3TimecodeAddress);
        object->setProperty("gma3", gma3.get());
    }
    juce::Array<juce::var> items;
    for (const auto& cue : track.items)
        items.add(cueJson(cue));
    // Set even for a track without cues, which gives an empty array rather than a missing key.
    object->setProperty("items", items);
    return object.get();
}
} // namespace

const char* trackTypeName(TrackType type)
{
    // With no default label, a compiler that warns about unhandled enumerators can point here when
    // a type is added. A number cast to TrackType from outside the list, such as 9, falls through
    // to the return below.
    switch (type)
    {
    case TrackType::CueList:
        return "Cue list";
    case TrackType::Flash:
        return "Flash";
    case TrackType::Temp:
        return "Temp";
    case TrackType::GoPlus:
        return "Go+";
    case TrackType::Top:
        return "Top";
    case TrackType::TopRelease:
        return "Top + Release";
    case TrackType::Video:
        return "Video";
    case TrackType::Command:
        return "Command";
    }
    return "Unknown";
}

std::string formatSnapshot(const ProjectSnapshot& snapshot)
{
    std::ostringstream out;
    // Covers the counts written straight to the stream, which a global locale with digit grouping
    // could print as "12,345". The helpers seconds and number use streams of their own and set the
    // locale themselves.
    out.imbue(std::locale::classic());
    writeHeader(out, snapshot);
    writeTimecodes(out, snapshot);
    writeTracks(out, snapshot);
    writeTombstones(out, snapshot);
    writeDiagnostics(out, snapshot);
    return out.str();
}

// Keys appear in the order they are set, so reordering setProperty calls changes the text.
// Identity, state change count, format version, tombstones, ignored counts and diagnostics are
// left out: two reads that differ only in those give the same string. Timecodes, tracks and cues
// keep the snapshot's order, so a reordering does show.
std::string canonicalJson(const ProjectSnapshot& snapshot)
{
    Object root = new juce::DynamicObject();
    setTextIfPresent(root, "expectedGMA3ShowGUID", snapshot.expectedGMA3ShowGUID);
    juce::Array<juce::var> timecodes;
    for (const auto& timecode : snapshot.timecodes)
        timecodes.add(timecodeJson(timecode));
    root->setProperty("timecodes", timecodes);
    juce::Array<juce::var> tracks;
    for (const auto& track : snapshot.tracks)
        tracks.add(trackJson(track));
    root->setProperty("tracks", tracks);
    // The flag puts everything on one line, and 15 is the maximum number of decimal places for
    // floating-point values.
    return juce::JSON::toString(juce::var(root.get()), true, 15).toStdString();
}

// Twelve significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3", and 1.10 as
// "1.1". Because the notation isn't fixed, a value with more than twelve integer digits switches
// to an exponent, so 1000000000000 prints as "1e+12".
std::string number(std::optional<double> value)
{
    if (!value)
        return "-";
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(12) << *value;
    return out.str();
}
} // namespace tvrn
