#pragma once
// One console timecode the Tavrin app offers for import, with the counts the sync window shows.

#include <optional>
#include <string>
#include <vector>

namespace tvrn::sync
{
struct ImportableTimecode
{
    // Sent back in "timecodeKeys" to import this timecode.
    std::string key;
    bool linked = false;
    std::string name;
    std::string ownerName;
    std::optional<double> number;
    // The timecode's tracks in all, those REAPER has already, those to import, and its sequences
    // that already play in the timecodes of sharedWith.
    int trackCount = 0;
    int presentCount = 0;
    int importableCount = 0;
    int sharedCount = 0;
    std::vector<std::string> sharedWith;
};
} // namespace tvrn::sync
