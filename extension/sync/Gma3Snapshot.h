#pragma once
// The JSON picture of one REAPER project that the Tavrin app compares with the console's show, built
// straight from REAPER's objects and the stored records. Stored values pass as they are stored (same
// JSON type, objects shared, not rewritten); only the fade time, the item times and the command are
// normalised. Keys keep the order they are set in. Building never fails on bad data: what has no
// usable record is left out. Reads REAPER: message thread only.

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <string>

namespace tvrn::sync
{
class Gma3Snapshot
{
public:
    explicit Gma3Snapshot(const ReaperApi& reaperApi) : api(reaperApi) {}

    // REAPER's current project.
    juce::var build() const;
    // Any open project tab; only REAPER's current project names its linked show.
    juce::var build(ReaProject* project, const std::string& path) const;
    // build() as one line of JSON with at most 15 decimals.
    std::string buildLine() const;

private:
    const ReaperApi& api;
};

// The entries of the snapshot, each a new object.
namespace gma3wire
{
juce::var itemEntry(const juce::var& cueRecord, const std::string& itemGuid, double position,
                    double duration);
juce::var trackEntry(const juce::var& trackRecord, const std::string& trackGuid,
                     const juce::var& timecodeRecord, const juce::Array<juce::var>& items);
juce::var tombstoneEntry(const juce::var& tombstone, const std::string& key, const juce::var& timecodeRecord);
juce::var timecodeTombstoneEntry(const juce::var& tombstone, const std::string& key);
// "expectedGMA3ShowGUID" only with a show, "deletedTimecodes" only when there is one.
juce::var snapshot(const std::string& projectIdentity, const std::string& expectedShowGuid,
                   const juce::Array<juce::var>& tracks, const juce::Array<juce::var>& deletedTracks,
                   const juce::Array<juce::var>& deletedTimecodes);
} // namespace gma3wire
} // namespace tvrn::sync
