#pragma once
// The stored records a project-wide binding reset rewrites, kept as they were so that a replace of
// the console that stops before the console was asked to apply anything can put them back: the
// project then still names the console objects it named before. Message thread only.

#include "host/ReaperApi.h"

#include <map>
#include <string>
#include <vector>

namespace tvrn::sync
{
class Gma3BindingBackup
{
public:
    // Reads the current project's track, cue and timecode records; empty without a project.
    static Gma3BindingBackup capture(const ReaperApi& api);

    // Writes back every kept record that differs now, in one undo block, and only into the project
    // the records were read from while it is still the current one. False when nothing was written.
    bool restore(const ReaperApi& api) const;

private:
    // The object's copy and its central record, empty where there was none.
    struct Stored
    {
        std::string guid;
        std::string copy;
        std::string central;
    };
    struct TrackRecords
    {
        Stored track;
        std::vector<Stored> items;
    };

    bool restoreTrack(const ReaperApi& api, ReaProject* project, const TrackRecords& kept) const;

    std::string identity;
    std::vector<TrackRecords> tracks;
    std::map<std::string, std::string> timecodes;
};
} // namespace tvrn::sync
