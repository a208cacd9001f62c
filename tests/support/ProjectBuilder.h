#pragma once
// The one builder of simulated REAPER projects for the tests and the benchmarks. Projects the way the
// extension's writers leave them: timecodes as folder tracks with their records, typed cue-list
// tracks inside them, cues as items with records, labels in the item notes and console bindings;
// the broken states a reader has to cope with (records missing, only an object copy, copies
// diverging, broken JSON); and raw tracks, items and record texts for what the model cannot say.
// Misuse (a parent not built here, a record that does not encode) throws std::logic_error.

#include "model/ProjectSnapshot.h"
#include "sim/SimReaper.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::testing
{
// Where a track's or cue's record is stored.
enum class Stored
{
    CentralAndCopy,
    CentralOnly,
    CopyOnly,
    Nowhere,
};

// A show of timecodes numbered from 1, each a folder of cue lists numbered on from 1 (page 1,
// executors from 101 in each timecode), each list holding cues numbered 1, 2, ... two seconds apart and
// two seconds long. Bound: every cue list bound to a console sequence and every cue to a console cue.
struct ShowShape
{
    int timecodes = 1;
    int listsPerTimecode = 1;
    int cuesPerList = 1;
    bool bound = false;
};

class ProjectBuilder
{
public:
    // Builds into the simulator's active project.
    explicit ProjectBuilder(sim::SimReaper& sim);
    ~ProjectBuilder();

    sim::SimProject& project() { return target; }

    // The timecode's record (its guid generated when empty) and, unless withFolder is false, its
    // folder track named after it at the end of the top level. Answers the timecode's guid.
    std::string timecode(Timecode timecode, bool withFolder = true);
    // The same by name and number; bound to a console timecode when consoleGuid is given.
    std::string timecode(const std::string& name, double number, const std::string& consoleGuid = {});
    sim::SimTrack* folderOf(const std::string& timecodeGuid) const;

    // A typed track with its record; inside the folder of its timecode (track.tc) when that was
    // built here, else at the end of parent, or of the top level. track.guid is ignored: REAPER
    // gives the track its GUID.
    sim::SimTrack* sequence(SequenceTrack track, Stored stored = Stored::CentralAndCopy,
                            sim::SimTrack* parent = nullptr);
    // A track without a record; a folder when children are added to it later.
    sim::SimTrack* plainTrack(const std::string& name, sim::SimTrack* parent = nullptr);

    // A cue item with its record and its label in the notes (nameInNotes, or the name and the cue
    // number as the writers label a cue). cue.guid is ignored. A duration under 1 ms is stored in
    // the record while the item keeps the 1 ms minimum, as the writers do.
    sim::SimItem* cue(sim::SimTrack* track, CueEvent cue, Stored stored = Stored::CentralAndCopy,
                      std::optional<std::string> notes = std::nullopt);
    // A cue on a cue-list track: at position, numbered, named and tagged, lasting duration.
    sim::SimItem* cue(sim::SimTrack* track, double position, std::optional<double> number,
                      const std::string& name = {}, std::vector<std::string> tags = {},
                      double duration = 1.0);
    // A typed track at the end of the top level; bound to a console sequence when sequenceGuid is
    // given.
    sim::SimTrack* cueList(TrackType type = TrackType::CueList, const std::string& name = "Lights",
                           const std::string& sequenceGuid = {});
    // A numbered cue list in its timecode's folder (or at the end of parent); bound to the console
    // sequence sequenceGuid, and to its track in this timecode, when that is given.
    sim::SimTrack* cueListIn(const std::string& timecodeGuid, const std::string& name,
                             std::optional<double> num = std::nullopt, const std::string& sequenceGuid = {},
                             sim::SimTrack* parent = nullptr);
    // The show, at the end of the top level.
    void show(const ShowShape& shape);
    // An item without a record.
    sim::SimItem* item(sim::SimTrack* track, double position, double length);
    // A timecode's ghost item: take-less, locked, marked, named in the notes.
    sim::SimItem* ghostItem(sim::SimTrack* folder, double position, double length, const std::string& name);

    // Raw forms. A track at the end with the folder depth as given, outside the folder structure
    // the builder keeps.
    sim::SimTrack* track(const std::string& name, double folderDepth = 0.0);
    // A raw track, and an item, whose record text is stored centrally and as its object copy.
    sim::SimTrack* recordedTrack(const std::string& name, const std::string& record);
    sim::SimItem* recordedCue(sim::SimTrack* track, double position, double length,
                              const std::string& record);
    void record(const char* section, const std::string& key, const std::string& text);
    // The stored text; empty when there is none.
    std::string record(const char* section, const std::string& key);

    // The header effect on the track with its slot at the track's index, as the writers leave it.
    void headerEffect(sim::SimTrack* track);
    // A project marker or a region; REAPER gives another number when the wanted one is taken (or
    // none is wanted). Answers the number given.
    int marker(double position, const std::string& name, int number = -1, int color = 0);
    int region(double start, double end, const std::string& name, int number = -1, int color = 0);

    void trackTombstone(const DeletedTrackTombstone& tombstone);
    void timecodeTombstone(const DeletedTimecodeTombstone& tombstone);
    void schemaVersion(const std::string& text);
    // The project preference "GMA3Sync" naming the console show the project is linked to.
    void linkShow(const std::string& showGuid);

    // Record texts as the writers store them, console bindings included.
    static std::string trackRecordText(const SequenceTrack& track);
    static std::string cueRecordText(const CueEvent& cue, const std::string& trackGuid);
    static std::string timecodeRecordText(const Timecode& timecode);
    // The notes label of a named, numbered cue: name, "[Cue: n]", a blank line.
    static std::string cueNotes(const CueEvent& cue);

    // Reading back: a cue's central record, the cue it says (at the item's position and length), and
    // the numbers of a track's cues in item order.
    std::string cueRecord(sim::SimItem* item);
    CueEvent storedCue(sim::SimItem* item);
    std::vector<std::optional<double>> storedNumbers(sim::SimTrack* track);

private:
    struct Node;
    sim::SimTrack* place(const std::string& name, sim::SimTrack* parent,
                         std::optional<double> fixedDepth = {});
    Node* nodeOf(const sim::SimTrack* track);
    void renumberDepths();
    int addMarker(bool isRegion, double start, double end, const std::string& name, int number, int color);

    sim::SimReaper& simulator;
    sim::SimProject& target;
    std::vector<std::unique_ptr<Node>> roots;
    std::vector<std::pair<std::string, sim::SimTrack*>> folders;
};
} // namespace tvrn::testing
