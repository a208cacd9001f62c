/*
 * Turns the current REAPER project into a ProjectSnapshot, and answers smaller questions about
 * selection, regions and folders. A read first loads the stored sections, then walks tracks and
 * items in REAPER's order, joining each to its record by GUID or, failing that, to the copy kept
 * on the object itself. TrackReading does this walk and takes over cues of the previous snapshot
 * where record and item are the same. PayloadBuilder follows the same order of sources for the
 * export, but keeps the stored objects whole instead of decoding them to cues. The methods look
 * the current project up on each call and hold no handle to it.
 */
#include "model/ProjectReader.h"

#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "model/RecordDecoder.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace tvrn
{
namespace
{
// REAPER compares extension-state keys without regard to case and may enumerate a key in another
// case than it was written with, so the records are looked up the same way.
struct CaselessLess
{
    // Folds ASCII letters alone, whatever the locale, so other bytes of a UTF-8 key stay as they
    // are.
    static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
    bool operator()(const std::string& a, const std::string& b) const
    {
        // Two keys that differ in case alone are equal here, so "{ab}" finds "{AB}". Bytes are
        // compared as unsigned, which orders those above 127 the same on each platform.
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y)
            { return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y)); });
    }
};

using ObjectSection = std::map<std::string, std::shared_ptr<const juce::var>, CaselessLess>;

constexpr const char* gma3SyncObject = "GMA3Sync";
constexpr std::size_t recordRoom = 16384;
constexpr const char* showGuidKey = "gma3ShowGUID";

// Every key of one section whose value is not empty: keep(key, value) answers whether the value is a
// JSON object. Extension state is read with the null project handle, which REAPER takes as the
// current project. The enumeration already answers each value whole (the binding reads it again
// with larger buffers while it may be cut), so it is not fetched a second time by key.
template <typename Keep>
void readSection(const ReaperApi& api, const char* section, std::vector<std::string>& diagnostics, Keep keep)
{
    std::string key;
    std::string value;
    // Room for a record and simdjson's padding after it, so the fast reader reads it in place.
    value.reserve(recordRoom);
    // The enumeration ends at the first index REAPER has no entry for. An empty value is passed
    // over without a diagnostic.
    for (int index = 0; api.enumProjectExtState(nullptr, section, index, key, value); ++index)
        if (!value.empty() && !keep(key, value))
            diagnostics.push_back(std::string(section) + "[" + key + "] contains invalid JSON");
}

ObjectSection readObjects(const ReaperApi& api, RecordDecoder& decoder, const char* section,
                          std::vector<std::string>& diagnostics)
{
    ObjectSection records;
    readSection(api, section, diagnostics,
                [&](const std::string& key, const std::string& value)
                {
                    auto record = decoder.object(value);
                    if (record == nullptr)
                        return false;
                    // Should two keys differ in case alone, emplace keeps the first one
                    // enumerated.
                    records.emplace(key, std::move(record));
                    return true;
                });
    return records;
}

// Leading decimal digits as atoi reads them; 0 when there are none.
int schemaVersionOf(const std::string& text)
{
    // "3.1" gives 3. Where long is wider than int, "3000000000" would not fit, so it is held at
    // 2147483647 instead of being cut to other digits.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string firstLine(const std::string& text)
{
    // "Verse\r\nsoft" gives "Verse". Without a line end find_first_of answers npos, and substr
    // then takes the whole text.
    return text.substr(0, text.find_first_of("\r\n"));
}

struct ProjectSections
{
    ObjectSection timecodes;
    ObjectSection preferences;
    ObjectSection deletedTracks;
    ObjectSection deletedTimecodes;
};

// The cue records stay with the decoder, looked up there by item GUID.
ProjectSections readSections(const ReaperApi& api, RecordDecoder& decoder,
                             std::vector<std::string>& diagnostics)
{
    ProjectSections sections;
    sections.timecodes = readObjects(api, decoder, legacy::timecodesSection, diagnostics);
    // Opens the section before any cue is offered; TrackReading::finish closes it, after the items
    // have looked their records up.
    decoder.beginCueSection();
    readSection(api, legacy::cuesSection, diagnostics,
                [&](const std::string& key, const std::string& value)
                { return decoder.offerCue(key, value); });
    sections.preferences = readObjects(api, decoder, PreferencesStore::section, diagnostics);
    sections.deletedTracks = readObjects(api, decoder, legacy::deletedTracksSection, diagnostics);
    sections.deletedTimecodes = readObjects(api, decoder, legacy::deletedTimecodesSection, diagnostics);
    return sections;
}

// Reads the tracks one after another into the snapshot and keeps two lists beside it, madeFrom and
// unmade, with one entry per cue counted across all tracks. A cue's place in that count is also
// how it is found in the previous read, so each path that adds a cue must add to both lists. Call
// readTrack for the tracks in order, then finish once.
class TrackReading
{
public:
    TrackReading(const ReaperApi& reaperApi, RecordDecoder& recordDecoder, ProjectSnapshot& target,
                 CueReuse& cueReuse)
        : api(reaperApi), decoder(recordDecoder), snapshot(target), madeFrom(cueReuse.records)
    {
        // madeFrom refers to the caller's CueReuse, so the swap takes the last read's records out
        // and leaves the caller's list empty to be filled by this read.
        earlierRecords.swap(madeFrom);
        madeFrom.reserve(earlierRecords.size());
        unmade.reserve(earlierRecords.size());
        if (cueReuse.previous == nullptr)
            return;
        earlierCues.reserve(earlierRecords.size());
        earlierTracks.reserve(cueReuse.previous->tracks.size());
        earlierStarts.reserve(cueReuse.previous->tracks.size());
        for (auto& track : cueReuse.previous->tracks)
        {
            earlierTracks.push_back(&track.items);
            // Tracks of 3, 0 and 2 cues start at 0, 3 and 3.
            earlierStarts.push_back(earlierCues.size());
            for (auto& cue : track.items)
                earlierCues.push_back(&cue);
        }
    }

    void readTrack(MediaTrack* track)
    {
        const std::string guid = api.trackGuid(track);
        const std::string centralText = api.projectExtState(nullptr, legacy::tracksSection, guid);
        const std::string copyText = api.trackString(track, legacy::objectCopyKey);
        // The section's record wins; the copy on the track is used when the section gives none.
        // Both are decoded each time so that a difference can be reported.
        const auto central = decoder.track(centralText);
        const auto copy = decoder.track(copyText);
        // The texts are compared, not the decoded values, so a difference in formatting alone is
        // noted too.
        if (central && copy && centralText != copyText)
            noteDivergence(guid, *central, *copy);
        if (!central && !copy)
        {
            ++snapshot.ignoredTracks;
            return;
        }
        const bool fromCopy = !central;
        SequenceTrack entry = fromCopy ? *copy : *central;
        // The GUID comes from REAPER's track, not from the record, which may have been copied
        // along from another track.
        entry.guid = guid;
        entry.fromObjectCopy = fromCopy;
        if (entry.name.empty())
            entry.name = api.trackString(track, "P_NAME");
        // The track is added after its items are read, because earlierItems takes the number of
        // tracks in the snapshot as this track's place.
        readItems(track, entry);
        snapshot.tracks.push_back(std::move(entry));
    }

private:
    void noteDivergence(const std::string& guid, const SequenceTrack& central, const SequenceTrack& copy)
    {
        snapshot.diagnostics.push_back("TRACK STATE DIVERGENCE guid=" + guid + " centralTC='" + central.tc +
                                       "' objectTC='" + copy.tc + "' centralName='" + central.name +
                                       "' objectName='" + copy.name + "'");
    }

    void readItems(MediaTrack* track, SequenceTrack& entry)
    {
        const int count = api.itemCount(track);
        std::size_t readCount = 0;
        for (int i = 0; i < count; ++i)
            if (MediaItem* item = api.item(track, i))
            {
                // The list grows to the longest track and is then reused. An item without a record
                // does not advance readCount, so the next item overwrites its slot.
                if (readCount == reads.size())
                    reads.emplace_back();
                if (readItem(item, reads[readCount]))
                    ++readCount;
            }
        // Taking the whole vector saves moving cue by cue. It needs the full set of reads first,
        // which is why the items are read before any cue is made.
        if (std::vector<CueEvent>* earlier = earlierItems(readCount))
        {
            // Every cue of the track's last reading is taken over where it stands.
            entry.items = std::move(*earlier);
            for (std::size_t k = 0; k < readCount; ++k)
                placeAgain(entry.items[k], reads[k]);
            return;
        }
        // Something differs from the last read, so each cue is decided on its own: taken over if
        // it still matches, otherwise made from its record.
        entry.items.reserve(readCount);
        for (std::size_t k = 0; k < readCount; ++k)
            makeCue(entry, reads[k]);
    }

    // What an item gives its cue, read in the order the cue needs it.
    struct ItemRead
    {
        // Kept from item to item, so that its room is used again.
        std::string guid;
        // Shared with the decoder; its address tells whether the record is the one an earlier cue
        // was made from.
        std::shared_ptr<const legacy::CueRecordValues> record;
        double position = 0.0;
        double length = 0.0;
        bool fromCopy = false;
        // Set when the record has no name of its own; notesName is meaningful only then.
        bool nameFromNotes = false;
        std::string notesName;
    };

    // False for an item with no record.
    bool readItem(MediaItem* item, ItemRead& read)
    {
        api.itemGuid(item, read.guid);
        // The item's own copy is fetched just when the section has no record for its GUID, which
        // spares a REAPER call for the other items. fromCopy becomes true only if that copy
        // decodes.
        read.record = decoder.sectionCue(read.guid);
        read.fromCopy = read.record == nullptr &&
                        (read.record = decoder.cue(api.itemString(item, legacy::objectCopyKey))) != nullptr;
        if (read.record == nullptr)
        {
            ++snapshot.ignoredItems;
            return false;
        }
        read.position = api.itemValue(item, "D_POSITION");
        read.length = api.itemValue(item, "D_LENGTH");
        read.nameFromNotes = read.record->cue.name.empty();
        // Read on each pass even when the record is unchanged, since the notes can change without
        // it. A record with a name spares this call.
        if (read.nameFromNotes)
            read.notesName = firstLine(api.itemString(item, "P_NOTES"));
        return true;
    }

    // Sets again what the item gives a cue taken over from the same record, its GUID being the
    // item's already.
    void placeAgain(CueEvent& cue, ItemRead& read)
    {
        legacy::placeCue(cue, *read.record, std::move(cue.guid), read.position, read.length, read.fromCopy);
        // Set after placeCue, so that the name from the notes is the one that stays.
        if (read.nameFromNotes)
            cue.name = std::move(read.notesName);
        // The record is given away last, because placeCue above still reads it.
        madeFrom.push_back(std::move(read.record));
        // The empty entry keeps this list in step with madeFrom; finish leaves such a cue alone.
        unmade.push_back(std::nullopt);
    }

    void makeCue(SequenceTrack& entry, ItemRead& read)
    {
        // The lookup uses the current size of madeFrom as the cue's place, so it must come before
        // this cue's record is pushed.
        if (CueEvent* earlier = earlierCue(read.record, read.guid))
        {
            entry.items.push_back(std::move(*earlier));
            placeAgain(entry.items.back(), read);
            return;
        }
        // Made from its record once every item is read (finish), holding meanwhile what the
        // item gives it.
        CueEvent cue;
        // Copied, not moved, so that the slot keeps its room for the next track's items.
        cue.guid = read.guid;
        cue.position = read.position;
        cue.fromObjectCopy = read.fromCopy;
        if (read.nameFromNotes)
            cue.name = std::move(read.notesName);
        // Until finish runs, this is a placeholder: it has its place in the track but none of the
        // record's values.
        entry.items.push_back(std::move(cue));
        unmade.push_back(Unmade{read.length, read.nameFromNotes});
        madeFrom.push_back(std::move(read.record));
    }

public:
    // Makes the cues not taken over from their records. A record no one but this reading holds
    // any longer (a decoder that forgets lets go of its records) is moved into its last cue
    // instead of being copied.
    void finish()
    {
        // This must come first: while the decoder still holds the records, none of them could be
        // moved out and each would be copied.
        decoder.endCueSection();
        std::size_t at = 0;
        for (auto& track : snapshot.tracks)
            for (auto& cue : track.items)
            {
                // The loops visit cues in the order they were added, so one running index fits
                // both lists.
                if (const auto& item = unmade[at])
                {
                    // The placeholder's name is saved before the made cue replaces it, then put
                    // over the record's empty one.
                    std::string notesName = item->nameFromNotes ? std::move(cue.name) : std::string();
                    CueEvent made =
                        legacy::placedCue(RecordDecoder::valuesOf(madeFrom[at]), std::move(cue.guid),
                                          cue.position, item->length, cue.fromObjectCopy);
                    if (item->nameFromNotes)
                        made.name = std::move(notesName);
                    cue = std::move(made);
                }
                // Counts cues that were taken over as well; skipping them would pair later cues
                // with the wrong record.
                ++at;
            }
    }

private:
    // What the item gave a cue that finish makes from its record.
    struct Unmade
    {
        // Kept here for placedCue, while the position and GUID wait in the placeholder cue.
        double length = 0.0;
        bool nameFromNotes = false;
    };

    // The cue made at the same place of the read before, when it was made for this item from this
    // very record (held since, so no other record can have its address): then only what the item
    // gives it is set again, and its name when the notes gave it.
    CueEvent* earlierCue(const std::shared_ptr<const legacy::CueRecordValues>& record,
                         const std::string& guid) const
    {
        return sameAsEarlier(madeFrom.size(), record, guid) ? earlierCues[madeFrom.size()] : nullptr;
    }

    bool sameAsEarlier(std::size_t at, const std::shared_ptr<const legacy::CueRecordValues>& record,
                       const std::string& guid) const
    {
        // Without a previous snapshot earlierCues is empty, so the first test fails and nothing is
        // taken over. The pointers are compared, not the contents: an equal record decoded anew
        // does not match. The GUID is needed too, because items may share one record.
        return at < earlierCues.size() && at < earlierRecords.size() && earlierRecords[at] == record &&
               earlierCues[at]->guid == guid;
    }

    // The cues of the track at this place of the read before, when that track began where this one
    // begins (so none of its cues was taken yet) and each of its cues is the earlierCue of the item
    // at its place.
    std::vector<CueEvent>* earlierItems(std::size_t readCount)
    {
        // The number of finished tracks is the index of the one being read.
        const std::size_t place = snapshot.tracks.size();
        const std::size_t base = madeFrom.size();
        // If an item went from a first track of 3 cues, the second now begins at 2 instead of 3
        // and is not taken over whole. Its cues are then compared one place off and made from
        // their records.
        if (place >= earlierTracks.size() || earlierStarts[place] != base ||
            earlierTracks[place]->size() != readCount)
            return nullptr;
        // One mismatch refuses the whole track, and nothing has been moved by then, so makeCue can
        // still take the matching cues.
        for (std::size_t k = 0; k < readCount; ++k)
            if (!sameAsEarlier(base + k, reads[k].record, reads[k].guid))
                return nullptr;
        return earlierTracks[place];
    }

    const ReaperApi& api;
    RecordDecoder& decoder;
    ProjectSnapshot& snapshot;
    // Belongs to the caller and remains after the reading as the list of records behind the new
    // snapshot.
    std::vector<std::shared_ptr<const legacy::CueRecordValues>>& madeFrom;
    // Holding the old records keeps their addresses from being reused, so comparing pointers is
    // reliable.
    std::vector<std::shared_ptr<const legacy::CueRecordValues>> earlierRecords;
    // Points into the previous snapshot, which the caller must keep alive and unshared during the
    // reading.
    std::vector<CueEvent*> earlierCues;
    // Each earlier track's cues and where they begin in earlierCues.
    std::vector<std::vector<CueEvent>*> earlierTracks;
    std::vector<std::size_t> earlierStarts;
    // The items of the track being read, in order; only the first ones are of this track.
    std::vector<ItemRead> reads;
    // For each cue made so far, in order, what finish needs to make it; none for one taken over.
    std::vector<std::optional<Unmade>> unmade;
};
// The exchange payload: stored records copied whole, with what REAPER's objects say set over them.
class PayloadBuilder
{
public:
    PayloadBuilder(const ReaperApi& reaperApi, ReaProject* currentProject)
        : api(reaperApi), project(currentProject), offset(reaperApi.projectTimeOffset(currentProject))
    {
        // The export has no place for diagnostics, so records with invalid JSON are left out
        // without a message.
        std::vector<std::string> dropped;
        // Ends with the constructor; the two sections keep their records alive through shared
        // pointers.
        RecordDecoder decoder;
        timecodes = readObjects(api, decoder, legacy::timecodesSection, dropped);
        cues = readObjects(api, decoder, legacy::cuesSection, dropped);
    }

    juce::var timecodeEntries() const
    {
        juce::Array<juce::var> entries;
        // The record is const and shared, so a clone takes the GUID property. The section key sets
        // the GUID, whatever the record itself says.
        for (const auto& [key, record] : timecodes)
            if (auto entry = legacy::clonedObject(*record))
            {
                entry->getDynamicObject()->setProperty(legacy::keys::guid, textValue(key));
                entries.add(*entry);
            }
        return entries;
    }

    juce::var cueListEntries() const
    {
        juce::Array<juce::var> entries;
        const int count = api.trackCount(project);
        // Each track REAPER returns gets an entry, even one with no record, whose entry holds its
        // trackIndex alone.
        for (int i = 0; i < count; ++i)
            if (MediaTrack* track = api.track(project, i))
                entries.add(cueListEntry(track, i));
        return entries;
    }

private:
    static juce::var textValue(const std::string& text)
    {
        // The length is passed because the bytes are taken from data(), so the text need not end
        // at a null.
        return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
    }

    static void setOptional(juce::DynamicObject& object, const char* key, std::optional<double> number)
    {
        // A missing number leaves the property out instead of writing a null or 0.
        if (number)
            object.setProperty(key, *number);
    }

    juce::var cueListEntry(MediaTrack* track, int index) const
    {
        auto entry = std::make_unique<juce::DynamicObject>();
        entry->setProperty("trackIndex", index);
        const std::string guid = api.trackGuid(track);
        auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::tracksSection, guid));
        if (!record)
            record = legacy::parseObject(api.trackString(track, legacy::objectCopyKey));
        if (record)
        {
            // A record without a type is treated like no record: the entry keeps its trackIndex
            // and gets no cues.
            const SequenceTrack decoded = legacy::decodeTrack(guid, *record, false);
            if (decoded.type)
                describeTrack(*entry, track, decoded);
        }
        return juce::var(entry.release());
    }

    void describeTrack(juce::DynamicObject& entry, MediaTrack* track, const SequenceTrack& decoded) const
    {
        // Dereferences the type, so callers must have checked that it is set.
        entry.setProperty("sequenceType", static_cast<int>(*decoded.type));
        entry.setProperty("cueListName", textValue(decoded.name));
        setOptional(entry, "cueListNumber", decoded.num);
        setOptional(entry, "pageNumber", decoded.page);
        setOptional(entry, "executorNumber", decoded.exec);
        if (!decoded.tc.empty())
            entry.setProperty("timecodeID", textValue(decoded.tc));
        entry.setProperty("id", textValue(decoded.guid));
        if (*decoded.type == TrackType::CueList)
            entry.setProperty("trigger", "Go");
        juce::Array<juce::var> entries;
        const int count = api.itemCount(track);
        // Items for which cueEntry gives nothing are left out, so the array can be shorter than
        // the track's item count.
        for (int i = 0; i < count; ++i)
            if (MediaItem* item = api.item(track, i))
                if (auto cue = cueEntry(item))
                    entries.add(*cue);
        entry.setProperty("cues", entries);
    }

    std::optional<juce::var> cueEntry(MediaItem* item) const
    {
        const double position = api.itemValue(item, "D_POSITION");
        const double length = api.itemValue(item, "D_LENGTH");
        // Both must be exactly 0: an item at 0 with length 2 is exported, as is one of length 0 at
        // 4.
        if (position == 0.0 && length == 0.0)
            return std::nullopt;
        const std::string guid = api.itemGuid(item);
        std::optional<juce::var> entry;
        // An item found in the section never falls back to its own copy. The lookup ignores the
        // case of the GUID.
        if (const auto central = cues.find(guid); central != cues.end())
            entry = legacy::clonedObject(*central->second);
        else
            entry = legacy::parseObject(api.itemString(item, legacy::objectCopyKey));
        if (!entry)
            return std::nullopt;
        auto& object = *entry->getDynamicObject();
        // The project's time offset goes into the number: with an offset of 3600, an item at 12.5
        // gives 3612.5. The formatting calls below get the position without it.
        object.setProperty(legacy::keys::position, offset + position);
        object.setProperty("startTimeSMPTE", textValue(api.formatTimePosition(position)));
        object.setProperty(legacy::keys::duration, length);
        object.setProperty("durationSMPTE", textValue(api.formatTimeLength(length, position)));
        object.setProperty("id", textValue(guid));
        const int native = static_cast<int>(api.itemValue(item, "I_CUSTOMCOLOR"));
        // An item with no custom colour keeps whatever colour the stored record has.
        if (native != 0)
            object.setProperty(legacy::keys::color, colour(native));
        return entry;
    }

    juce::var colour(int native) const
    {
        int r = 0;
        int g = 0;
        int b = 0;
        // REAPER splits the native number, because its byte order depends on the platform; the
        // number itself is kept beside the parts.
        api.colorComponentsFromNative(native, r, g, b);
        auto colour = std::make_unique<juce::DynamicObject>();
        colour->setProperty("r", r);
        colour->setProperty("g", g);
        colour->setProperty("b", b);
        colour->setProperty("a", 1);
        colour->setProperty("reaperNative", native);
        return juce::var(colour.release());
    }

    const ReaperApi& api;
    ReaProject* project;
    double offset;
    ObjectSection timecodes;
    ObjectSection cues;
};
} // namespace

// Empty when there is no project, which ProjectCache::isCurrent takes as nothing to keep.
std::string projectIdentity(const ReaperApi& api)
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return {};
    return projectIdentity(project, path);
}

std::string projectIdentity(ReaProject* project, const std::string& path)
{
    // A handle of 4096 gives "4096|/a/b.rpp", or "4096|<unsaved>" before the first save. The
    // handle tells two unsaved projects apart, and saving under another path changes the identity.
    return std::to_string(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(project))) + "|" +
           (path.empty() ? "<unsaved>" : path);
}

ProjectSnapshot ProjectReader::readCurrentProject() const
{
    // A decoder for this one call, so nothing is remembered between reads.
    RecordDecoder once;
    return readCurrentProject(once);
}

ProjectSnapshot ProjectReader::readCurrentProject(RecordDecoder& decoder) const
{
    // An empty reuse, so each cue is made from its record.
    CueReuse none;
    return readCurrentProject(decoder, none);
}

ProjectSnapshot ProjectReader::readCurrentProject(RecordDecoder& decoder, CueReuse& reuse) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    ProjectSnapshot snapshot;
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
    {
        // The identity stays empty here, so the cache reads again on the next pass.
        snapshot.diagnostics.push_back("REAPER returned no current project");
        return snapshot;
    }
    snapshot.projectIdentity = projectIdentity(api);
    // Identity and count are taken before the contents; ProjectCache compares both to decide
    // whether this snapshot still holds.
    snapshot.stateChangeCount = api.projectStateChangeCount(project);
    snapshot.schemaVersion =
        schemaVersionOf(api.projectExtState(nullptr, legacy::projectSection, legacy::schemaVersionKey));

    // Must precede the tracks, whose items look their cues up among the records offered here.
    const ProjectSections sections = readSections(api, decoder, snapshot.diagnostics);
    if (const auto sync = sections.preferences.find(gma3SyncObject); sync != sections.preferences.end())
        snapshot.expectedGMA3ShowGUID = legacy::stringProperty(*sync->second, showGuidKey);
    for (const auto& [key, record] : sections.timecodes)
        snapshot.timecodes.push_back(legacy::decodeTimecode(key, *record));
    for (const auto& [key, record] : sections.deletedTracks)
        snapshot.trackTombstones.push_back(legacy::decodeTombstone(key, *record));
    for (const auto& [key, record] : sections.deletedTimecodes)
        snapshot.timecodeTombstones.push_back(legacy::decodeTimecodeTombstone(key, *record));

    TrackReading reading(api, decoder, snapshot, reuse);
    const int count = api.trackCount(project);
    // A negative count would turn into a huge size, so it is raised to 0.
    snapshot.tracks.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        if (MediaTrack* track = api.track(project, i))
            reading.readTrack(track);
    // Before this call the cues not taken over are placeholders, so the snapshot must not be
    // returned without it.
    reading.finish();
    return snapshot;
}

std::vector<RegionInfo> ProjectReader::listRegions() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::vector<RegionInfo> regions;
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return regions;
    const int count = api.projectMarkerCount(project);
    for (int i = 0; i < count; ++i)
    {
        const ReaperApi::ProjectMarker marker = api.projectMarker(project, i);
        if (!marker.isRegion)
            continue;
        // An unnamed region numbered 4 is called "Region 4".
        const std::string name =
            marker.name.empty() ? "Region " + std::to_string(marker.number) : marker.name;
        regions.push_back(RegionInfo{name, marker.position, marker.end, marker.number});
    }
    return regions;
}

std::optional<RegionInfo> ProjectReader::regionAt(double time) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::optional<RegionInfo> found;
    // The end is exclusive, so 10 belongs to a region from 10 to 20, not to one from 0 to 10.
    // Where regions overlap, the one listed last wins, as the loop does not stop at a match.
    for (auto& region : listRegions())
        if (region.start <= time && time < region.end)
            found = std::move(region);
    return found;
}

SelectionContext ProjectReader::readSelection() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    SelectionContext selection;
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return selection;
    // Bit 1 of REAPER's play state means playing: 5 (playing and recording) counts, 2 (paused)
    // does not and uses the edit cursor.
    selection.playing = (api.playState(project) & 1) != 0;
    selection.position = selection.playing ? api.playPosition(project) : api.cursorPosition(project);
    const int context = api.cursorContext(true);
    // Contexts 0 to 2 pass through; any other answer, such as -1, becomes 3.
    selection.cursorContext = context >= 0 && context <= 2 ? context : 3;
    // REAPER answers null past the last selected one, and its count walks every item of the
    // project, while asking for the first stops there: the tick reads this once per frame.
    if (MediaTrack* track = api.selectedTrack(project, 0))
        selection.trackGUID = api.trackGuid(track);
    if (MediaItem* item = api.selectedItem(project, 0))
    {
        // The item's track is kept apart from the selected track, since REAPER lets the two
        // differ.
        selection.itemGUID = api.itemGuid(item);
        if (MediaTrack* track = api.itemTrack(item))
            selection.itemTrackGUID = api.trackGuid(track);
    }
    return selection;
}

std::optional<TrackType> ProjectReader::trackType(const std::string& trackGuid) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (trackGuid.empty() || project == nullptr)
        return std::nullopt;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        MediaTrack* track = api.track(project, i);
        // This comparison is exact, case included, unlike the lookup of section keys.
        if (track == nullptr || api.trackGuid(track) != trackGuid)
            continue;
        // Same order of sources as readTrack: the section first, then the track's copy. The search
        // ends at the matching track even if neither gives a record.
        auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::tracksSection, trackGuid));
        if (!record)
            record = legacy::parseObject(api.trackString(track, legacy::objectCopyKey));
        return record ? legacy::trackType(*record) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> ProjectReader::selectedTrackGuids() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::vector<std::string> guids;
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return guids;
    // Null entries are skipped, so the result can be shorter than this count.
    const int count = api.selectedTrackCount(project);
    for (int i = 0; i < count; ++i)
        if (MediaTrack* track = api.selectedTrack(project, i))
            guids.push_back(api.trackGuid(track));
    return guids;
}

void ProjectReader::selectOnlyTracks(const std::vector<std::string>& trackGuids) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return;
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        MediaTrack* track = api.track(project, i);
        if (track == nullptr)
            continue;
        const std::string guid = api.trackGuid(track);
        const bool wanted = std::find(trackGuids.begin(), trackGuids.end(), guid) != trackGuids.end();
        // Set on each track, wanted or not, so the earlier selection is cleared too. An empty list
        // deselects all tracks, and GUIDs not in the project have no effect.
        api.setTrackSelected(track, wanted);
    }
    api.refreshArrange();
}

std::vector<std::string> ProjectReader::selectedItemGuids() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::vector<std::string> guids;
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (project == nullptr)
        return guids;
    const int count = api.selectedItemCount(project);
    for (int i = 0; i < count; ++i)
        if (MediaItem* item = api.selectedItem(project, i))
            guids.push_back(api.itemGuid(item));
    return guids;
}

bool ProjectReader::timeSelection(double& start, double& end) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::string path;
    ReaProject* project = api.currentProject(path);
    // Without a project start and end are left as the caller set them.
    if (project == nullptr)
        return false;
    return api.timeSelection(project, start, end);
}

juce::File ProjectReader::projectDirectory() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::string path;
    ReaProject* project = api.currentProject(path);
    // An unsaved project has an empty path and so no folder.
    if (project == nullptr || path.empty())
        return {};
    const juce::String text = juce::String::fromUTF8(path.data(), static_cast<int>(path.size()));
    // Checked before making the File, because juce::File expects an absolute path and asserts on
    // others.
    if (!juce::File::isAbsolutePath(text))
        return {};
    const juce::File folder = juce::File(text).getParentDirectory();
    // A folder that no longer exists gives an empty File, so callers have one failure value to
    // test.
    return folder.isDirectory() ? folder : juce::File();
}

juce::var ProjectReader::buildExportPayload() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto payload = std::make_unique<juce::DynamicObject>();
    payload->setProperty("name", "Tavrin Reaper Plugin");
    payload->setProperty("version", "3");
    payload->setProperty("type", "CueLists+Timecode");
    std::string path;
    // Without a project the payload keeps its three header properties and has neither array.
    if (ReaProject* project = api.currentProject(path))
    {
        // The builder reads the stored sections in its constructor, so both arrays come from the
        // same reading.
        const PayloadBuilder builder(api, project);
        payload->setProperty("timecodes", builder.timecodeEntries());
        payload->setProperty("cueLists", builder.cueListEntries());
    }
    return juce::var(payload.release());
}
} // namespace tvrn
