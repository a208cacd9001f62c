#pragma once
// Timecodes: a record in the project's extension state and a folder track whose children are the
// sequence tracks that run in it. Created, edited, planned for deletion (what would go, shown before
// anything does) and deleted with the member tracks the plan names. Each write is one REAPER undo
// step; creation and editing restore what they changed when REAPER refuses part of it, a deletion
// deletes everything it planned or nothing. Holds only the API; message thread only (asserted at
// every entry).

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "model/WriteResult.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
class TimecodeWriter
{
public:
    // The record and the folder track's name and look; a new folder moves every track down a slot,
    // which adds the effects bit.
    static constexpr int editFlags = UNDO_STATE_TRACKCFG | UNDO_STATE_MISCCFG;
    static constexpr int deleteFlags =
        UNDO_STATE_TRACKCFG | UNDO_STATE_FX | UNDO_STATE_ITEMS | UNDO_STATE_MISCCFG;

    explicit TimecodeWriter(const ReaperApi& reaperApi) : api(reaperApi) {}

    WriteResult createTimecode(const std::string& name, double number, double fps) const;
    // Without a rate the stored one stays as it is, none included.
    WriteResult editTimecode(const std::string& guid, const std::string& name, double number,
                             std::optional<double> fps) const;
    // Writes nothing; the plan lists the timecodes in the order asked, those without a record left out.
    std::vector<TimecodeDeletion> planDeletion(const std::vector<std::string>& guids) const;
    WriteResult deleteTimecodes(const std::vector<std::string>& guids) const;
    WriteResult deleteTimecode(const std::string& guid) const;

private:
    bool timecodeNumberTaken(double number, const std::string& excludedGuid) const;

    const ReaperApi& api;
};
} // namespace tvrn
