#pragma once
// Editing one cue's name, number, fade time, length, tags and (for a cue taken from the console) its
// position, together with the cues that share its number and the chained lengths, as one undo step.
// Message thread only.

#include "host/ReaperApi.h"
#include "model/WriteResult.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
class CueMetadataEdit
{
public:
    struct Request
    {
        std::string trackGuid;
        std::string itemGuid;
        std::string name;
        std::optional<double> number;
        // Absent removes the stored fade time.
        std::optional<double> fadeTime;
        std::optional<double> duration;
        std::optional<std::vector<std::string>> tags;
        // A new start for the item, checked by the caller.
        std::optional<double> position;
        std::string label = "TVRN: Edit cue metadata";
    };

    explicit CueMetadataEdit(const ReaperApi& reaperApi) : api(reaperApi) {}

    WriteResult run(const Request& request) const;

private:
    const ReaperApi& api;
};
} // namespace tvrn
