#pragma once
// Repairs the stored data after the user has changed cue lists in REAPER itself: object copies,
// names, looks and labels follow the central records; duplicated tracks and pasted or moved cues get
// records, numbers or references of their own and lose bindings that belong to other objects; records
// of deleted objects go (console-bound ones leaving a tombstone first); older projects get timecode
// folder tracks and the schema version; timecode folders keep one ghost item and nothing else.
//
// Repairs are no undo steps of their own and restore nothing when REAPER refuses a part: a later
// batch finds what is still wrong. Only the folder migration opens an undo block, and only when a
// timecode has no folder track; the tombstone operations are user writes with undo steps of their
// own. Every operation reads REAPER's current project afresh; runBatch reads it once for all its
// steps. Holds only the API; message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "model/WriteResult.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace tvrn
{
class BatchScope;
class ParsedRecords;
class ProjectScan;

class Reconciler
{
public:
    struct SchemaVersion
    {
        // The project has cue-list data or a stored version, and now holds at least the current one.
        bool versioned = false;
        int fromVersion = 0;
        int toVersion = 0;
    };

    // What one batch did, step by step.
    struct BatchReport
    {
        // False when there was no project or REAPER could redo: then nothing was read or written.
        bool ran = false;
        int stateCopies = 0;
        int copiedTracks = 0;
        int references = 0;
        int deletedRecords = 0;
        int removedTimecodes = 0;
        int migrationChanges = 0;
        int migratedFolders = 0;
        SchemaVersion schema;
        int purgedItems = 0;
        int mainWindowStep = 0;
        int ghostChanges = 0;
        // Stored texts (records and object copies) the batch parsed.
        int recordsParsed = 0;

        // The text the main window shows after the batch (the last step's that has one); empty for none.
        juce::String statusText() const;
    };

    // The main window's own step, run seventh: it spaces cues that share a place and chains cue
    // lengths again, answering how many items it changed. With a scope, it names the tracks whose
    // items it changed to it (BatchScope::itemsChanged).
    using MainWindowStep = std::function<int()>;

    static constexpr int currentSchemaVersion = 2;
    static constexpr const char* ghostKey = "P_EXT:TVRN_GHOST";

    explicit Reconciler(const ReaperApi& reaperApi) : api(reaperApi) {}

    // The whole batch, in its order, unless REAPER can redo. parsed, when given, keeps the parsed
    // records for the next batch (which then parses only texts that changed); scope, when given, names
    // the tracks whose items it leaves out, and takes the spans of the items it looked at.
    BatchReport runBatch(const MainWindowStep& mainWindowStep = {}, ParsedRecords* parsed = nullptr,
                         BatchScope* scope = nullptr) const;

    // The number of REAPER writes REAPER accepted.
    int reconcileObjectStateCopies() const;
    // The number of duplicated tracks made into cue lists of their own.
    int markCopiedCues() const;
    int markCueReferences() const;
    // markCopiedCues, then the deleted objects; answers the latter's count.
    int catchUpBeforeSync() const;
    // Records deleted (tracks, cues and timecodes); the int behind removedTimecodes, when given,
    // counts the timecode records.
    int reconcileDeletedObjects(int* removedTimecodes) const;
    SchemaVersion reconcileSchemaVersion(int migratedFolders) const;
    // Changes made; the int behind migrated, when given, gets the number of timecodes that got a
    // folder track.
    int migrateTimecodeFolders(int* migrated) const;

    static bool isTimecodeGhost(const ReaperApi& api, MediaItem* item);
    int deselectTimecodeGhosts() const;
    int purgeTimecodeFolderItems() const;
    int syncTimecodeGhosts() const;
    WriteResult deleteTombstone(const std::string& key) const;
    WriteResult deleteTimecodeTombstone(const std::string& key) const;
    int clearTombstones() const;

private:
    int reconcileObjectStateCopies(ProjectScan& scan) const;
    int markCopiedCues(ProjectScan& scan) const;
    int markCueReferences(ProjectScan& scan) const;
    int reconcileDeletedObjects(ProjectScan& scan, int* removedTimecodes) const;
    SchemaVersion reconcileSchemaVersion(ProjectScan& scan, int migratedFolders) const;
    int migrateTimecodeFolders(ProjectScan& scan, int* migrated) const;
    int purgeTimecodeFolderItems(ProjectScan& scan) const;
    int syncTimecodeGhosts(ProjectScan& scan) const;
    WriteResult dropTombstone(const char* section, const std::string& key) const;

    const ReaperApi& api;
};

// The keys of a section of the current project, in REAPER's enumeration order.
std::vector<std::string> storedGuids(const ReaperApi& api, const char* section);

// A cue carried onto a track of another type: onto a Command track it fires what it fired (or goes to
// the number it had), anywhere else it loses its command.
void carryCommand(CueEvent& cue, const juce::var& sourceRecord, TrackType type);
} // namespace tvrn
