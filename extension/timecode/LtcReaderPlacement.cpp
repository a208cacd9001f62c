/*
 * Keeps one LTC reader effect on a chosen track and answers which tracks may carry it. candidates
 * and chosenTrack filter through the same sequenceTracks set, so a track left out of the list is
 * also refused as a target. assign resolves the target, collects the readers already in the
 * project, inserts one if the target has none, deletes the rest and then records the choice.
 * Nothing is cached between calls: tracks and effects are looked up again through the API.
 */
#include "timecode/LtcReaderPlacement.h"

#include "timecode/ArtNetSettingsStore.h"
#include "writers/WriteTransaction.h"

#include <algorithm>

namespace tvrn
{
LtcReaderPlacement::LtcReaderPlacement(const ReaperApi& reaperApi, const ProjectReader& projectReader)
    : api(reaperApi), reader(projectReader)
{
}

std::set<std::string> LtcReaderPlacement::sequenceTracks(const ProjectSnapshot& project)
{
    std::set<std::string> sequences;
    for (const auto& sequence : project.tracks)
        sequences.insert(sequence.guid);
    return sequences;
}

std::vector<LtcReaderPlacement::Candidate> LtcReaderPlacement::candidates() const
{
    return candidates(reader.readCurrentProject());
}

std::vector<LtcReaderPlacement::Candidate>
LtcReaderPlacement::candidates(const ProjectSnapshot& snapshot) const
{
    std::string path;
    auto* project = api.currentProject(path);
    if (project == nullptr)
        return {};
    const auto sequences = sequenceTracks(snapshot);
    std::vector<Candidate> found;
    for (int index = 0; index < api.trackCount(project); ++index)
    {
        auto* track = api.track(project, index);
        auto guid = api.trackGuid(track);
        if (sequences.count(guid) > 0)
            continue;
        auto name = api.trackString(track, "P_NAME");
        // The number counts skipped sequence tracks too: an unnamed track at index 2 is "Track 3"
        // even when it is the first candidate.
        found.push_back(
            {std::move(guid), name.empty() ? "Track " + std::to_string(index + 1) : std::move(name)});
    }
    return found;
}

MediaTrack* LtcReaderPlacement::chosenTrack(ReaProject* project, const std::string& trackGuid) const
{
    if (trackGuid.empty() || sequenceTracks(reader.readCurrentProject()).count(trackGuid) > 0)
        return nullptr;
    for (int index = 0; index < api.trackCount(project); ++index)
        if (auto* track = api.track(project, index); api.trackGuid(track) == trackGuid)
            return track;
    return nullptr;
}

std::vector<LtcReaderPlacement::Instance> LtcReaderPlacement::readers(ReaProject* project) const
{
    // Pairs are gathered in ascending track and effect order, which assign relies on when it
    // deletes from the back. The name test is a substring match, so a format prefix such as "VST3:
    // " does not hide a reader.
    std::vector<Instance> found;
    for (int index = 0; index < api.trackCount(project); ++index)
    {
        auto* track = api.track(project, index);
        for (int fx = 0; fx < api.trackFxCount(track); ++fx)
            if (api.trackFxName(track, fx).find(pluginName) != std::string::npos)
                found.emplace_back(track, fx);
    }
    return found;
}

int LtcReaderPlacement::insertReader(MediaTrack* track) const
{
    // The name with the format prefix is tried first and the bare name only after a negative
    // index. If both fail, the negative index reaches assign, which refuses the write.
    const int fx = api.trackFxByName(track, "VST3: TVRN LTC Reader", 1);
    return fx >= 0 ? fx : api.trackFxByName(track, pluginName, 1);
}

WriteResult LtcReaderPlacement::assign(const std::string& trackGuid) const
{
    std::string path;
    auto* project = api.currentProject(path);
    if (project == nullptr)
        return WriteResult::failure("No project is open");
    auto* chosen = chosenTrack(project, trackGuid);
    const auto before = readers(project);
    // Finds the first reader on the chosen track; further ones on that track stay in leaving and
    // are deleted. With no chosen track nothing matches, so every reader leaves.
    const auto kept =
        std::find_if(before.begin(), before.end(),
                     [chosen](const Instance& at) { return chosen != nullptr && at.first == chosen; });

    WriteTransaction write(api, project, undoLabel, UNDO_STATE_FX);
    std::vector<Instance> leaving = before;
    if (kept != before.end())
        leaving.erase(leaving.begin() + (kept - before.begin()));
    else if (chosen != nullptr)
    {
        write.rememberTrackEffects(chosen);
        const int fx = insertReader(chosen);
        if (fx < 0)
            return write.refuse("TVRN LTC Reader VST3 could not be inserted");
        // The channel comes from the first reader in track order and has to be read before the
        // deletions below.
        if (!before.empty())
            write.setTrackFxParameter(chosen, fx, channelParameter,
                                      api.trackFxParameter(before.front().first, before.front().second,
                                                           channelParameter, nullptr, nullptr));
        if (write.failed())
            return write.rollBack("REAPER refused the LTC reader's channel; changes restored");
    }
    // Last to first, so the indexes still to delete stay valid.
    write.touchEffects();
    // The delete call stands left of && so that one failed deletion does not skip the remaining
    // ones.
    bool removed = true;
    for (auto at = leaving.rbegin(); at != leaving.rend(); ++at)
        removed = api.deleteTrackFx(at->first, at->second) && removed;
    write.setRecord(ArtNetSettingsStore::section, "ltcTrack", chosen ? trackGuid : std::string());
    if (!removed || write.failed())
        return write.commitFailure("REAPER refused to remove an LTC reader");
    return write.commit(chosen ? "LTC reader track set" : "LTC reader removed");
}
} // namespace tvrn
