/*
 * Answers the main window's refresh with the last project snapshot while it is current, and
 * otherwise reads the project again through the reader. The decoder and the reuse data live on
 * between reads, which is how unchanged records are recognised.
 */
#include "model/ProjectCache.h"

#include <juce_events/juce_events.h>

namespace tvrn
{
RefreshReading ProjectCache::readRefresh()
{
    JUCE_ASSERT_MESSAGE_THREAD
    RefreshReading reading;
    reading.selection = reader.readSelection();
    reading.regions = reader.listRegions();
    reading.snapshot = read(reading.reread);
    return reading;
}

std::shared_ptr<const ProjectSnapshot> ProjectCache::snapshot()
{
    JUCE_ASSERT_MESSAGE_THREAD
    bool reread = false;
    return read(reread);
}

bool ProjectCache::isCurrent() const
{
    if (cached == nullptr || stale || api.projectWrites() != writesAtRead)
        return false;
    std::string path;
    ReaProject* project = api.currentProject(path);
    // Without a project there is nothing to skip: the reader answers at once.
    if (project == nullptr || cached->projectIdentity.empty())
        return false;
    return cached->projectIdentity == projectIdentity(project, path) &&
           cached->stateChangeCount == api.projectStateChangeCount(project);
}

std::shared_ptr<const ProjectSnapshot> ProjectCache::read(bool& reread)
{
    reread = !isCurrent();
    if (reread)
    {
        // Counted before the read, so a write made during it leaves the new snapshot out of date.
        writesAtRead = api.projectWrites();
        // Released first: a read that throws leaves nothing half taken over to answer.
        const std::shared_ptr<ProjectSnapshot> previous = std::move(cached);
        // A count of 1 means no caller holds the old snapshot, so its cues may be moved out.
        reuse.previous = previous.use_count() == 1 ? previous.get() : nullptr;
        stale = false;
        cached = std::make_shared<ProjectSnapshot>(reader.readCurrentProject(decoder, reuse));
        // The old snapshot dies at the end of this block, so the pointer must not outlast it.
        reuse.previous = nullptr;
        decoder.forgetUnused();
    }
    return cached;
}
} // namespace tvrn
