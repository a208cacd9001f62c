#pragma once
// One user-level write as one REAPER undo block. The writer records the old values it will touch,
// begins, makes its changes through keep(), and closes: normally, restored (" (rolled back)"), or
// refused (" (failed)") when the one REAPER step it stood on was refused. The block is closed on every
// path after begin(), also when an exception leaves the writer.

#include "host/ReaperApi.h"
#include "model/WriteResult.h"

#include <functional>
#include <string>
#include <vector>

namespace tvrn
{
class WriteTransaction
{
public:
    // label is the whole undo label, such as "TVRN: Create cue"; flags are REAPER's undo-state bits.
    WriteTransaction(const ReaperApi& api, ReaProject* project, std::string label, int flags);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Old values, read now and written back in the order recorded.
    void rememberItemValue(MediaItem* item, const char* key);
    void rememberItemString(MediaItem* item, const char* key);
    void rememberItemChunk(MediaItem* item);
    void rememberTrackValue(MediaTrack* track, const char* key);
    void rememberTrackString(MediaTrack* track, const char* key);
    void rememberTrackChunk(MediaTrack* track);
    // Effects added to the track after this are removed again.
    void rememberTrackEffects(MediaTrack* track);
    // A project extension-state record as it is now (absent when empty).
    void rememberRecord(const char* section, const std::string& key);
    // A record restored to the text the writer read, which may come from the object's copy.
    void rememberRecord(const char* section, const std::string& key, std::string textRead);
    // A restore step of the writer's own, run in its place in the order.
    void rememberStep(std::function<void()> restore);

    // Objects the write made, taken away again after the old values are back.
    void createdItem(MediaTrack* track, MediaItem* item);
    void createdTrack(MediaTrack* track);
    void createdRecord(const char* section, const std::string& key);

    void begin();
    // Keeps a REAPER change's answer; any false answer makes the write restore.
    bool keep(bool answer);
    bool failed() const { return refused; }
    void setFlags(int undoFlags) { flags = undoFlags; }

    // Marks the project dirty, closes the block with the label and refreshes the arrange view.
    WriteResult commit(std::string message, std::int32_t notice = WriteResult::noNotice);
    // Writes the old values back, takes created objects away, closes with " (rolled back)".
    WriteResult rollBack(std::string message);
    // The one step the write stood on was refused: closes with " (failed)", nothing is restored.
    WriteResult refuse(std::string message);

    static constexpr const char* rolledBackSuffix = " (rolled back)";
    static constexpr const char* failedSuffix = " (failed)";

private:
    void restore();
    void close(const std::string& suffix);

    const ReaperApi& api;
    ReaProject* project;
    std::string label;
    int flags;
    bool open = false;
    bool refused = false;
    std::vector<std::function<void()>> restores;
    std::vector<std::pair<const char*, std::string>> createdRecords;
    std::vector<std::pair<MediaTrack*, MediaItem*>> createdItems;
    std::vector<MediaTrack*> createdTracks;
};
} // namespace tvrn
