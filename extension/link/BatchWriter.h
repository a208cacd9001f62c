#pragma once
// The model writes an edit batch makes, under the names and signatures of the project's write
// facade, each handed to its writer and that writer's result given back unchanged. One per batch,
// over the batch's REAPER binding; message thread only, as every writer.

#include "host/ReaperApi.h"
#include "model/ProjectSnapshot.h"
#include "model/WriteResult.h"
#include "writers/CueWriter.h"
#include "writers/SequenceWriter.h"
#include "writers/TimecodeWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace tvrn::link
{
class BatchWriter
{
public:
    explicit BatchWriter(const ReaperApi& api) : sequenceWriter(api), cueWriter(api), timecodeWriter(api) {}

    WriteResult createCue(const std::string& trackGuid, const std::string& name, std::optional<double> number,
                          std::optional<double> fadeTime, double position, double duration,
                          std::string* itemGuidOut, const std::vector<std::string>& tags,
                          const std::optional<CueCommand>& command) const
    {
        return cueWriter.createCue(trackGuid, name, number, fadeTime, position, duration, itemGuidOut, tags,
                                   command);
    }
    WriteResult editCue(const std::string& trackGuid, const std::string& itemGuid, const std::string& name,
                        std::optional<double> number, std::optional<double> fadeTime,
                        std::optional<double> duration,
                        const std::optional<std::vector<std::string>>& tags) const
    {
        return cueWriter.editCue(trackGuid, itemGuid, name, number, fadeTime, duration, tags);
    }
    WriteResult storeCueCommand(const std::string& trackGuid, const std::string& itemGuid,
                                const std::optional<CueCommand>& command) const
    {
        return cueWriter.storeCueCommand(trackGuid, itemGuid, command);
    }
    WriteResult deleteCue(const std::string& trackGuid, const std::string& itemGuid) const
    {
        return cueWriter.deleteCue(trackGuid, itemGuid);
    }

    WriteResult createTrack(TrackType type, const std::string& name, std::optional<double> number,
                            std::optional<double> page, std::optional<double> executor,
                            const std::string& timecodeGuid) const
    {
        return sequenceWriter.createTrack(type, name, number, page, executor, timecodeGuid);
    }
    WriteResult setTrackType(const std::string& trackGuid, TrackType type) const
    {
        return sequenceWriter.setTrackType(trackGuid, type);
    }
    WriteResult editTrackMetadata(const std::string& trackGuid, const std::string& name,
                                  std::optional<double> number, std::optional<double> page,
                                  std::optional<double> executor, const std::string& timecodeGuid) const
    {
        return sequenceWriter.editTrackMetadata(trackGuid, name, number, page, executor, timecodeGuid);
    }
    WriteResult deleteTrack(const std::string& trackGuid) const
    {
        return sequenceWriter.deleteTrack(trackGuid);
    }

    WriteResult createTimecode(const std::string& name, double number, double fps) const
    {
        return timecodeWriter.createTimecode(name, number, fps);
    }
    WriteResult editTimecode(const std::string& timecodeGuid, const std::string& name, double number,
                             double fps) const
    {
        return timecodeWriter.editTimecode(timecodeGuid, name, number, fps);
    }
    WriteResult deleteTimecode(const std::string& timecodeGuid) const
    {
        return timecodeWriter.deleteTimecode(timecodeGuid);
    }

    SequenceWriter sequenceWriter;
    CueWriter cueWriter;
    TimecodeWriter timecodeWriter;
};
} // namespace tvrn::link
