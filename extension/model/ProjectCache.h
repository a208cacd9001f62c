#pragma once
// The project as the main window's refresh pass reads it, without reading a large project whole
// every pass. The snapshot is read again only when the project identity or REAPER's project state
// change count moved since the last read, when the extension wrote to the project through the API
// since (ReaperApi::projectWrites), or after invalidate(); otherwise the last one is answered. A read
// again decodes only the records whose stored bytes changed (RecordDecoder) and, while no one else
// holds the last snapshot, takes over its cues made from an unchanged record (CueReuse), setting
// again what the item gives them, so it gives exactly what ProjectReader::readCurrentProject gives.
//
// REAPER's count rises with every undo state made, undone or redone, so every edit of the user is
// seen; the extension's own writes are counted by the binding, undo block or not. What neither sees
// is a change another extension or script makes without an undo point: after invalidate() the next
// read reads the project again. Message thread only.
//
//   ProjectCache cache(api, reader);
//   const RefreshReading pass = cache.readRefresh();   // every refresh pass
//   if (pass.reread) ...                                // the project changed since the last pass

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectSnapshot.h"
#include "model/RecordDecoder.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tvrn
{
// What one refresh pass reads, in the order it reads it.
struct RefreshReading
{
    SelectionContext selection;
    std::vector<RegionInfo> regions;
    std::shared_ptr<const ProjectSnapshot> snapshot;
    // The snapshot was read for this pass, not answered from the cache.
    bool reread = false;
};

class ProjectCache
{
public:
    ProjectCache(const ReaperApi& reaperApi, const ProjectReader& projectReader)
        : api(reaperApi), reader(projectReader)
    {
    }

    // The selection, the regions and the project; never null.
    RefreshReading readRefresh();
    // The project as readCurrentProject gives it, read again only when it may have changed.
    std::shared_ptr<const ProjectSnapshot> snapshot();
    // The last snapshot while it is still current, found by the change check alone; null when the next
    // read would read the project again.
    std::shared_ptr<const ProjectSnapshot> current() const { return isCurrent() ? cached : nullptr; }
    // The next read reads the project again (taking over, as any read again, what it can of the
    // last snapshot).
    void invalidate() { stale = true; }
    // False when the next read would read the project again: nothing read yet, or it may have changed.
    bool isCurrent() const;
    // Of the last read: the cue records' keys that no item of a sequence track has, in REAPER's
    // order, and how many keys the section held.
    std::vector<std::string> unclaimedCueKeys() const { return decoder.unclaimedCueKeys(); }
    std::size_t cueRecordCount() const { return decoder.cueKeysOffered(); }
    // Of the last read: the record each cue of its snapshot was made from, track by track in the
    // snapshot's order. A record that someone else holds is never changed.
    const std::vector<std::shared_ptr<const legacy::CueRecordValues>>& cueRecords() const
    {
        return reuse.records;
    }
    // The cue record the reads decoded from exactly this text under the key; null when none did.
    std::shared_ptr<const legacy::CueRecordValues> keptCue(const std::string& key, const std::string& text)
    {
        return decoder.keptCue(key, text);
    }

private:
    std::shared_ptr<const ProjectSnapshot> read(bool& reread);

    const ReaperApi& api;
    const ProjectReader& reader;
    RecordDecoder decoder{true};
    // Changed only while no one else holds it, when the next read takes its cues over.
    std::shared_ptr<ProjectSnapshot> cached;
    // Set by invalidate: cached is no longer answered, only taken over.
    bool stale = false;
    CueReuse reuse;
    std::uint64_t writesAtRead = 0;
};
} // namespace tvrn
