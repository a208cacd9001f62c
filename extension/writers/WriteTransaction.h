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
// Message thread only, as every REAPER call.

#include "host/ReaperApi.h"
#include "model/WriteResult.h"

#include <functional>
#include <set>
#include <string>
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
    // The style rewrites the item's whole chunk, which a restore puts back whole.
    bool applyItemStyle(MediaItem* item);
    // A new item on the track, taken away again on a rollback; null when REAPER made none.
    MediaItem* addItem(MediaTrack* track);

    // Old values the set... calls cannot see, each remembered once and written back in the order
    // remembered. The chunk goes back whole: remember it before anything else of the object changes.
    // A track's chunk and effects hold its effects: remembering them makes the undo state keep
    // effects too (REAPER's undo brings back only what the state's flags name).
    void rememberItemValue(MediaItem* item, const char* key);
    void rememberItemString(MediaItem* item, const char* key);
    void rememberItemChunk(MediaItem* item);
    void rememberTrackValue(MediaTrack* track, const char* key);
    void rememberTrackString(MediaTrack* track, const char* key);
    void rememberTrackChunk(MediaTrack* track);
    // Effects added to the track after this are removed again.
    void rememberTrackEffects(MediaTrack* track);
    // A record restored to the text the writer read, which may come from the object's copy.
    void rememberRecord(const char* section, const std::string& key, std::string textRead);
    // A restore step of the writer's own, run in its place in the order.
    void rememberStep(std::function<void()> restore);

    // Objects the write made some other way, taken away again after the old values are back. Nothing
    // of them is remembered: they go whole.
    void createdTrack(MediaTrack* track);
    void createdRecord(const char* section, const std::string& key);

    // Keeps the answer of a REAPER change made some other way.
    bool keep(bool answer);
    // A change made some other way to a track's effects: the undo state keeps effects too.
    void touchEffects() { effectsTouched = true; }
    bool failed() const { return refused; }
    void setFlags(int undoFlags) { flags = undoFlags; }

    // Marks the project dirty, closes the block with the label and refreshes the arrange view.
    WriteResult commit(std::string message, std::int32_t notice = WriteResult::noNotice);
    // Writes the old values back, takes created objects away, closes with " (rolled back)".
    WriteResult rollBack(std::string message);
    // The one step the write stood on was refused: puts back what was touched, closes with " (failed)".
    WriteResult refuse(std::string message);

    static constexpr const char* rolledBackSuffix = " (rolled back)";
    static constexpr const char* failedSuffix = " (failed)";

private:
    // True the first time the write touches the pair and the object is not one the write made.
    bool firstTouch(const void* object, const std::string& key);
    bool firstTouchOfRecord(const char* section, const std::string& key);
    // An absent record (empty text) is removed again.
    void restoreRecordTo(const char* section, const std::string& key, std::string text);
    void restore();
    void close(const std::string& suffix);

    const ReaperApi& api;
    ReaProject* project;
    std::string label;
    int flags;
    bool open = true;
    bool refused = false;
    bool effectsTouched = false;
    std::set<std::pair<const void*, std::string>> touched;
    std::set<std::pair<std::string, std::string>> touchedRecords;
    std::set<const void*> created;
    std::vector<std::function<void()>> restores;
    std::vector<std::pair<const char*, std::string>> createdRecords;
    std::vector<std::pair<MediaTrack*, MediaItem*>> createdItems;
    std::vector<MediaTrack*> createdTracks;
};
} // namespace tvrn
