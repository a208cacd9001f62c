#pragma once
// One reading of REAPER's current project for the reconciler: its tracks and items with what the
// repairs look at, and the stored records, each read from REAPER once and parsed once, and kept in
// step with what the repairs write through it. A section is listed whole on first use (its values
// come with the listing), so a record is never fetched a second time by key. GUIDs and record keys
// are matched as REAPER matches extension-state keys, without regard to case. Lives for one call of
// the reconciler and keeps nothing after it; message thread only.

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvrn
{
class BatchScope;
class ParsedRecords;
class RecordDecoder;
namespace legacy
{
struct CueRecordValues;
}

class ProjectScan
{
public:
    class Item;
    class Track;

    // Texts are parsed through parsed when given (kept by the caller from one scan to the next). A
    // scope that leaves tracks out lists the cue records' section only as far as it says.
    explicit ProjectScan(const ReaperApi& api, ParsedRecords* parsed = nullptr, BatchScope* scope = nullptr);
    ~ProjectScan();
    ProjectScan(const ProjectScan&) = delete;
    ProjectScan& operator=(const ProjectScan&) = delete;

    // The form REAPER compares extension-state keys (and so the GUIDs used as keys) by.
    static std::string foldedKey(const std::string& text);

    const ReaperApi& reaper() const { return api; }
    // REAPER's current project; null when there is none.
    ReaProject* project() const { return current; }

    // The tracks in REAPER's order, listed on first use and again after tracksMoved().
    const std::vector<Track*>& tracks();
    // Tracks were inserted, removed or moved: the next use lists them again (what each track holds
    // is kept).
    void tracksMoved();
    // Items were moved by someone else: every track's items are listed and read again.
    void itemsMoved();
    // The first track with this GUID; null when there is none.
    Track* findTrack(const std::string& guid);
    // Every track's parent folder track GUID (empty at the top level), from the folder depths.
    std::map<std::string, std::string> parentFolders();
    // The batch's scope leaves the track's items out; its scope, null for none.
    bool settled(const Track& track) const;
    BatchScope* scope() const { return batchScope; }

    // A section's keys in REAPER's enumeration order; of the cue records, when the scope leaves
    // tracks out, only those it names (and those written since).
    const std::vector<std::string>& keys(const char* section);
    // The section holds a key.
    bool holdsKeys(const char* section);
    // The stored text; empty when there is none.
    const std::string& text(const char* section, const std::string& key);
    // The stored text as a JSON object; none when there is no record or it is no object.
    const std::optional<juce::var>& record(const char* section, const std::string& key);
    // An item's cue record, as text() and record() give it under the item's GUID, and decoded
    // (legacy::decodeCueRecord) without JUCE values: null exactly when cueRecord gives none.
    const std::string& cueText(Item& item);
    const std::optional<juce::var>& cueRecord(Item& item);
    const legacy::CueRecordValues* cueValues(Item& item);
    // REAPER's answers, and the reading kept in step with them.
    bool setRecord(const char* section, const std::string& key, const std::string& text);
    bool removeRecord(const char* section, const std::string& key);

    // How many stored texts (records and object copies) were parsed (not found already parsed).
    int parses() const { return parseCount; }

private:
    friend class Item;
    friend class Track;
    struct Entry;
    struct Section;

    Section& section(const char* name);
    bool keyed(const char* name) const;
    void sectionWritten(const char* name, const std::string& key);
    Entry& entry(const char* section, const std::string& key);
    // The entry with its text read.
    Entry& filled(Section& listing, const char* section, Entry& kept, const std::string& key);
    Entry& cueEntry(Item& item);
    std::optional<juce::var> parse(const std::string& text);
    std::shared_ptr<const legacy::CueRecordValues> decodeCue(const std::string& key, const std::string& text);

    const ReaperApi& api;
    ParsedRecords* memo;
    BatchScope* batchScope;
    ReaProject* current = nullptr;
    std::map<std::string, Section, std::less<>> sections;
    std::unique_ptr<RecordDecoder> decoder;
    std::unordered_map<MediaTrack*, std::unique_ptr<Track>> known;
    std::vector<Track*> order;
    bool listed = false;
    int parseCount = 0;
};

class ProjectScan::Item
{
public:
    Item(ProjectScan& owner, Track& track, MediaItem* item);

    MediaItem* handle() const { return item; }
    const std::string& guid() const { return itemGuid; }
    // "P_EXT:TVRN" as stored, and parsed.
    const std::string& copyText();
    const std::optional<juce::var>& copy();
    // The copy decoded as a cue record; null exactly when copy() gives none.
    const legacy::CueRecordValues* copyValues();
    const std::string& notes();
    double position();
    double length();
    double colour();
    // "P_EXT:TVRN_GHOST" is exactly "1".
    bool isGhost();

    bool setCopy(const std::string& text);
    bool setNotes(const std::string& text);
    bool setValue(const char* key, double value);

private:
    double value(std::optional<double>& kept, const char* key);
    // A write of this item's: the scope looks at its track again next batch.
    void written();

    friend class ProjectScan;
    ProjectScan& scan;
    Track& onTrack;
    MediaItem* item;
    std::string itemGuid;
    // Its cue record's entry, once looked up.
    Entry* central = nullptr;
    std::optional<std::string> copyRead;
    std::optional<std::optional<juce::var>> copyParsed;
    std::optional<std::shared_ptr<const legacy::CueRecordValues>> copyDecoded;
    std::optional<std::string> notesRead;
    std::optional<double> positionRead;
    std::optional<double> lengthRead;
    std::optional<double> colourRead;
    std::optional<bool> ghostRead;
};

class ProjectScan::Track
{
public:
    Track(ProjectScan& owner, MediaTrack* track);

    MediaTrack* handle() const { return track; }
    const std::string& guid() const { return trackGuid; }
    const std::string& copyText();
    const std::optional<juce::var>& copy();
    const std::string& name();
    double depth();

    // The items in REAPER's order, listed on first use.
    const std::vector<Item*>& items();
    // REAPER removed the item from this track.
    void itemRemoved(const Item* item);
    void forgetItems();
    void forgetDepth();

    bool setCopy(const std::string& text);
    bool setName(const std::string& name);

private:
    ProjectScan& scan;
    MediaTrack* track;
    std::string trackGuid;
    std::optional<std::string> copyRead;
    std::optional<std::optional<juce::var>> copyParsed;
    std::optional<std::string> nameRead;
    std::optional<double> depthRead;
    std::optional<std::vector<std::unique_ptr<Item>>> itemList;
    std::vector<Item*> itemView;
};
} // namespace tvrn
