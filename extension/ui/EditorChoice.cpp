/*
 * Decides from a project snapshot and the current selection whether to show the cue editor or a
 * track or timecode list. The choice points into the snapshot, so it is valid only while the
 * snapshot lives unchanged. selectionKey reduces a selection to a string, so that two selections
 * can be compared.
 */
#include "ui/EditorChoice.h"

#include <cmath>

namespace tvrn::ui
{
namespace
{
constexpr int itemContext = 1;

const SequenceTrack* trackWithGuid(const ProjectSnapshot& snapshot, const std::string& guid)
{
    if (guid.empty())
        return nullptr;
    for (const auto& track : snapshot.tracks)
        if (track.guid == guid)
            return &track;
    return nullptr;
}

const CueEvent* cueWithGuid(const SequenceTrack& track, const std::string& guid)
{
    for (const auto& cue : track.items)
        if (cue.guid == guid)
            return &cue;
    return nullptr;
}

const Timecode* timecodeWithFolder(const ProjectSnapshot& snapshot, const std::string& folderGuid)
{
    if (folderGuid.empty())
        return nullptr;
    for (const auto& timecode : snapshot.timecodes)
        if (timecode.folderTrackGUID == folderGuid)
            return &timecode;
    return nullptr;
}
} // namespace

EditorChoice chooseEditor(const ProjectSnapshot& snapshot, const SelectionContext& selection)
{
    EditorChoice choice;
    if (selection.cursorContext == itemContext)
    {
        const SequenceTrack* itemTrack = nullptr;
        if (!selection.itemGUID.empty() && !selection.itemTrackGUID.empty())
            itemTrack = trackWithGuid(snapshot, selection.itemTrackGUID);
        if (itemTrack != nullptr)
        {
            choice.cueTrack = itemTrack;
            // The cue is null when the track has no item with that GUID; the cue editor is still
            // chosen, because showCue depends on the track alone.
            choice.cue = cueWithGuid(*itemTrack, selection.itemGUID);
        }
        else
            choice.cueTrack = trackWithGuid(snapshot, selection.trackGUID);
    }
    choice.showCue = choice.cueTrack != nullptr;
    if (!choice.showCue)
    {
        choice.listTrack = trackWithGuid(snapshot, selection.trackGUID);
        choice.listTimecode = timecodeWithFolder(snapshot, selection.trackGUID);
    }
    return choice;
}

std::string selectionKey(const SelectionContext& selection)
{
    // During playback a fixed word replaces the position, so the moving playhead does not change
    // the key. Otherwise the position is rounded to thousandths: 1.2341 and 1.2344 both give 1234.
    const std::string where = selection.playing ? std::string("playing")
                                                : std::to_string(std::llround(selection.position * 1000.0));
    return selection.trackGUID + "|" + selection.itemGUID + "|" + selection.itemTrackGUID + "|" +
           std::to_string(selection.cursorContext) + "|" + where;
}
} // namespace tvrn::ui
