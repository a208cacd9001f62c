/*
 * Adds tracks, items and their record texts to whichever project is active at each call, so
 * switching projects redirects later calls.
 */
#include "writers/support/SimFixture.h"

#include "model/LegacySchema.h"

namespace tvrn::testing
{
sim::SimTrack* SimBuilder::track(const std::string& name, double folderDepth)
{
    auto* track = sim.addTrack(project(), name);
    // In REAPER, 1 opens a folder, 0 is a plain track and -1 closes the innermost folder after
    // this track.
    track->setValue("I_FOLDERDEPTH", folderDepth);
    return track;
}

sim::SimTrack* SimBuilder::recordedTrack(const std::string& name, const std::string& text)
{
    auto* track = sim.addTrack(project(), name);
    track->setString(legacy::objectCopyKey, text);
    // Keyed by the new track's GUID, so the track has to be added first.
    record(legacy::tracksSection, track->guid(), text);
    return track;
}

sim::SimItem* SimBuilder::item(sim::SimTrack* track, double position, double length)
{
    return sim.addItem(track, position, length);
}

sim::SimItem* SimBuilder::cue(sim::SimTrack* track, double position, double length, const std::string& text)
{
    auto* item = sim.addItem(track, position, length);
    item->setString(legacy::objectCopyKey, text);
    record(legacy::cuesSection, item->guid(), text);
    return item;
}

void SimBuilder::record(const char* section, const std::string& key, const std::string& text)
{
    project().extState().set(section, key, text);
}

std::string SimBuilder::record(const char* section, const std::string& key)
{
    // An absent entry and a stored empty text both come back as "".
    return project().extState().get(section, key).value_or("");
}
} // namespace tvrn::testing
