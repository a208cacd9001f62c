/*
 * Removes the tombstones that mark deleted tracks and timecodes, one by key or all at once. Each
 * removal is a single undo step of its own, opened only when there is something to remove, so the
 * undo history gets no empty entries.
 */
#include "sync/Gma3Upkeep.h"

#include "model/LegacySchema.h"
#include "sync/Gma3Sources.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

namespace tvrn::sync::upkeep
{
namespace
{
// Tombstones are project extension state, which REAPER's undo keeps under this flag; no track or
// item changes.
constexpr int tombstoneFlags = UNDO_STATE_MISCCFG;

void deleteTombstone(const ReaperApi& api, const char* section, const std::string& key)
{
    auto* project = detail::currentProject(api);
    if (project == nullptr || api.projectExtState(project, section, key).empty())
        return;
    WriteTransaction write(api, project, "TVRN: Clear grandMA3 tombstone", tombstoneFlags);
    // REAPER drops an extension state key whose value is set to empty text.
    write.setRecord(section, key, "");
    write.commit("Tombstone cleared");
}
} // namespace

// The reconciler that marks copied cues and removes the records of deleted objects is not built yet:
// until it is, the snapshot is read as the records stand.
void catchUpBeforeSync(const ReaperApi&) {}

int clearTombstones(const ReaperApi& api)
{
    auto* project = detail::currentProject(api);
    if (project == nullptr)
        return 0;
    // Both lists are complete before the first write, and their sizes give the result: two tracks
    // and one timecode return 3.
    const auto tracks = sectionKeys(api, legacy::deletedTracksSection);
    const auto timecodes = sectionKeys(api, legacy::deletedTimecodesSection);
    if (tracks.empty() && timecodes.empty())
        return 0;
    WriteTransaction write(api, project, "TVRN: Clear all grandMA3 tombstones", tombstoneFlags);
    for (const auto& key : tracks)
        write.setRecord(legacy::deletedTracksSection, key, "");
    for (const auto& key : timecodes)
        write.setRecord(legacy::deletedTimecodesSection, key, "");
    write.commit("Tombstones cleared");
    return static_cast<int>(tracks.size() + timecodes.size());
}

// The GUID has to be the section key; a GUID stored inside the record is not looked at.
void deleteTrackTombstone(const ReaperApi& api, const std::string& trackGuid)
{
    deleteTombstone(api, legacy::deletedTracksSection, trackGuid);
}

void deleteTimecodeTombstone(const ReaperApi& api, const std::string& timecodeGuid)
{
    deleteTombstone(api, legacy::deletedTimecodesSection, timecodeGuid);
}
} // namespace tvrn::sync::upkeep
