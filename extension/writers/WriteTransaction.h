#pragma once
// One user-level write as one REAPER undo block. The scope opens the block with its label; every
// REAPER change goes through its set... calls, which remember the old value the first time the write
// touches it and keep REAPER's answer, so that a refusal anywhere restores everything the write
// touched, follow-ups on other items and tracks included. The write then ends in one of three ways:
// commit; roll back (old values written back, created objects taken away, " (rolled back)"); or
// refuse, when the one REAPER step it stood on was refused (what it had touched is put back,
// " (failed)"). The block is closed on every path, also when an exception leaves the writer. REAPER's
// undo brings back only what a state's flags name: a write that touches a track's effects (the header
// effect's slot, a track chunk) closes with UNDO_STATE_FX added to its flags.
//
//   WriteTransaction write(api, project, "TVRN: Set cue length", CueWriter::undoFlags);
//   if (!write.setItemValue(item, "D_LENGTH", std::max(seconds, 0.001)))
//       return write.refuse("REAPER rejected the new cue length");
//   write.setCueRecord(item, itemGuid, text);
//   if (write.failed())
//       return write.rollBack("REAPER rejected part of the cue length update; changes restored");
//   return write.commit("Cue length updated");
//
// Writes that have no rolled-back form (deletions) abandon instead: put back, closed under their own
// label. Bulk writes keep each object whole: a savepoint before each object, and rollBackTo(it) when
// REAPER refused part of that object, after which the write goes on with the next one.
//
// Message thread only, as every REAPER call.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "model/WriteResult.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tvrn
{
class WriteTransaction
{
public:
    // Opens the block. label is the whole undo label, such as "TVRN: Create cue"; flags are REAPER's
    // undo-state bits (UNDO_STATE_...).
    WriteTransaction(const ReaperApi& api, ReaProject* project, std::string label, int flags);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // REAPER changes; each answers REAPER's answer, and any false one makes the write restore.
    bool setItemValue(MediaItem* item, const char* key, double value);
    bool setItemString(MediaItem* item, const char* key, const std::string& value);
    bool setTrackValue(MediaTrack* track, const char* key, double value);
    bool setTrackString(MediaTrack* track, const char* key, const std::string& value);
    // An effect's parameter (the header effect's slot); the undo state keeps effects too.
    bool setTrackFxParameter(MediaTrack* track, int fx, int param, double value);
    // A project extension-state record; the empty text removes it. An empty key is refused.
    bool setRecord(const char* section, const std::string& key, const std::string& text);
    // The object copy and then the central record of a cue.
    bool setCueRecord(MediaItem* item, const std::string& itemGuid, const std::string& text);
    // The record as above, then the label the item's notes show.
    bool setCueRecordAndLabel(MediaItem* item, const std::string& itemGuid, const std::string& text,
                              const std::string& notes);
    // As setCueRecordAndLabel, for a bulk write that knows this write has not touched the item's copy,
    // label or record since its last savepoint and did not make the item: what the copy and the
    // record held comes from the writer's read, and nothing is looked up to find them untouched.
    bool setUntouchedCueRecordAndLabel(MediaItem* item, const std::string& itemGuid, const std::string& text,
                                       const std::string& notes, std::string copyRead,
                                       std::string recordRead);
    // A sequence track's name, object copy and central record.
    bool setTrackRecord(MediaTrack* track, const std::string& trackGuid, const std::string& name,
                        const std::string& text);
    // The style rewrites the item's whole chunk, which a restore puts back whole.
    bool applyItemStyle(MediaItem* item);
    // A new item on the track, taken away again on a rollback; null when REAPER made none.
    MediaItem* addItem(MediaTrack* track);
    // Removes a record; done when the key reads back empty (REAPER's answer to a removal is the
    // section's size, no success flag).
    bool removeRecord(const char* section, const std::string& key);
    // The look of a sequence track or a timecode folder, every part of it remembered (its effects
    // too, so the undo state keeps effects).
    bool applySequenceStyle(MediaTrack* track, TrackType type);
    bool applyTimecodeStyle(MediaTrack* track);
    // The header effect of every track shown its index; tracks in leaving are about to be deleted and
    // count no index. The slots changed.
    int syncHeaderSlots(const std::set<MediaTrack*>& leaving = {});
    // Into the timecode's folder as its first child, the nesting of the other tracks kept; true when
    // the timecode has no folder to go to.
    bool moveIntoTimecodeFolder(MediaTrack* track, const std::string& timecodeGuid);
    // A marker or region removed by its enumeration index; a restore adds it again.
    bool deleteMarker(int index);
    // A marker or region added with its number as the wanted one; a restore removes it again.
    bool addMarker(const ReaperApi::ProjectMarker& marker);

    // Old values the set... calls cannot see, each remembered once (once more after a savepoint) and
    // written back newest first. A chunk goes back whole, before any single value.
    // A track's chunk and effects hold its effects: remembering them makes the undo state keep
    // effects too (REAPER's undo brings back only what the state's flags name).
    void rememberItemValue(MediaItem* item, const char* key);
    void rememberItemString(MediaItem* item, const char* key);
    // The same with the text the writer read in this write, before touching it: not read again.
    void rememberItemString(MediaItem* item, const char* key, std::string textRead);
    void rememberItemChunk(MediaItem* item);
    void rememberTrackValue(MediaTrack* track, const char* key);
    void rememberTrackString(MediaTrack* track, const char* key);
    void rememberTrackChunk(MediaTrack* track);
    // Effects added to the track after this are removed again.
    void rememberTrackEffects(MediaTrack* track);
    // The order and folder depths of every track, put back last, after created tracks are gone:
    // before a write reorders tracks.
    void rememberTrackOrder();
    // A record restored to the text the writer read, which may come from the object's copy.
    void rememberRecord(const char* section, const std::string& key, std::string textRead);
    // A restore step of the writer's own, run in its place in the order.
    void rememberStep(std::function<void()> restore);

    // Objects the write made some other way, taken away again after the old values are back. Nothing
    // of them is remembered: they go whole. A record under a key the project already holds fails the
    // write, and its failure message names the key.
    void createdTrack(MediaTrack* track);
    void createdRecord(const char* section, const std::string& key);

    // A bulk write about to touch a few values on each of count objects says so first, so that what
    // it remembers is not moved again and again as it grows.
    void reserve(std::size_t count);

    // Keeps the answer of a REAPER change made some other way.
    bool keep(bool answer);
    // A change made some other way to a track's effects: the undo state keeps effects too.
    void touchEffects() { effectsTouched = true; }
    bool failed() const { return refused; }
    void setFlags(int undoFlags) { flags = undoFlags; }
    void addFlags(int undoFlags) { flags |= undoFlags; }

    struct Savepoint
    {
        std::size_t chunkRestores = 0;
        std::size_t restores = 0;
        std::size_t createdRecords = 0;
        std::size_t createdItems = 0;
        std::size_t createdTracks = 0;
        std::size_t addedMarkers = 0;
        bool refused = false;
    };
    // Values touched after a savepoint are remembered again, as they are then.
    Savepoint savepoint();
    // Puts back what was touched and takes away what was made since the savepoint; the write goes on.
    void rollBackTo(const Savepoint& point);

    // Marks the project dirty, closes the block with the label and refreshes the arrange view.
    WriteResult commit(std::string message, std::int32_t notice = WriteResult::noNotice);
    // Writes the old values back, takes created objects away, closes with " (rolled back)".
    WriteResult rollBack(std::string message);
    // The one step the write stood on was refused: puts back what was touched, closes with " (failed)".
    WriteResult refuse(std::string message);
    // For writes without a rolled-back form (deletions, bulk writes): puts back what was touched and
    // closes under the write's own label.
    WriteResult abandon(std::string message);
    // Closes normally and reports failure: a bulk write that changed nothing keeps its undo step.
    WriteResult commitFailure(std::string message);
    // For writes that delete what no restore can bring back (whole tracks): closes the block under
    // the write's own label and runs REAPER's undo once, which takes back the whole block. False when
    // REAPER did not undo.
    bool undoInReaper();

    static constexpr const char* rolledBackSuffix = " (rolled back)";
    static constexpr const char* failedSuffix = " (failed)";

private:
    // True the first time the write touches the pair and the object is not one the write made.
    bool firstTouch(const void* object, std::string_view key);
    bool firstTouchOfRecord(const char* section, const std::string& key);
    // Values remembered as untouched go into the touched sets only when something asks them.
    void addPendingTouches();
    // An absent record (empty text) is removed again.
    void restoreRecordTo(const char* section, const std::string& key, std::string text);
    struct Restore;
    void restoreOne(Restore& step);
    bool applyStyle(MediaTrack* track, const std::function<bool()>& style);
    void removeAddedMarker(const ReaperApi::ProjectMarker& marker, int number);
    void restoreTrackOrder();
    void restoreFrom(const Savepoint& point);
    void restore();
    void close(const std::string& suffix);

    struct AddedMarker
    {
        ReaperApi::ProjectMarker marker;
        int number = 0;
    };

    const ReaperApi& api;
    ReaProject* project;
    std::string label;
    int flags;
    bool open = true;
    bool refused = false;
    bool effectsTouched = false;
    // Looked up on every change: a bulk write touches thousands of objects. Texts hash as their
    // views, so that a pair already there is found without copying its texts.
    template <typename T> static auto viewed(const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            return std::string_view(value);
        else
            return value;
    }
    struct PairHash
    {
        using is_transparent = void;
        template <typename First, typename Second>
        std::size_t operator()(const std::pair<First, Second>& p) const
        {
            const auto firstValue = viewed(p.first);
            const auto secondValue = viewed(p.second);
            const std::size_t first = std::hash<std::remove_const_t<decltype(firstValue)>>{}(firstValue);
            return first ^ (std::hash<std::remove_const_t<decltype(secondValue)>>{}(secondValue) +
                            0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
        }
    };
    struct PairEqual
    {
        using is_transparent = void;
        template <typename A, typename B> bool operator()(const A& a, const B& b) const
        {
            return viewed(a.first) == viewed(b.first) && viewed(a.second) == viewed(b.second);
        }
    };
    using RecordKeys = std::unordered_set<std::pair<std::string, std::string>, PairHash, PairEqual>;
    std::unordered_set<std::pair<const void*, std::string>, PairHash, PairEqual> touched;
    RecordKeys touchedRecords;
    std::set<const void*> created;
    // One old value to write back. Single values and records, thousands in a bulk write, are kept
    // as data; a writer's own steps as their function.
    struct Restore
    {
        enum class Kind
        {
            itemValue,
            itemString,
            trackValue,
            trackString,
            record,
            step
        };
        Kind kind = Kind::step;
        void* object = nullptr;
        // The value's key, or the record's section.
        const char* key = nullptr;
        std::string recordKey;
        std::string text;
        double value = 0.0;
        std::function<void()> step;
    };
    // Restores run newest first, so that a value remembered again after a savepoint ends at its
    // oldest. Whole chunks go back before single values, which may have changed after the chunk
    // was read.
    std::vector<std::function<void()>> chunkRestores;
    std::vector<Restore> restores;
    // Restores of values remembered as untouched, not yet in the touched sets.
    std::vector<std::size_t> pendingTouches;
    std::vector<std::pair<const char*, std::string>> createdRecords;
    // The same, looked up on every record write: a record the write made is never remembered, and a
    // savepoint need not go over them again.
    RecordKeys createdRecordKeys;
    // Records the write was to create under keys the project already held: never written.
    RecordKeys conflictingRecordKeys;
    // Said in the failure's message, naming the first such key.
    std::string conflict;
    std::vector<std::pair<MediaTrack*, MediaItem*>> createdItems;
    std::vector<MediaTrack*> createdTracks;
    std::vector<AddedMarker> addedMarkers;
    std::vector<MediaTrack*> trackOrder;
    std::vector<double> trackDepths;
    bool orderRemembered = false;
};
} // namespace tvrn
